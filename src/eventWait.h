// The wait of a game at rest for its next frame: until the window system has an event for the
// program, or a time has passed, whichever comes first.
#pragma once

// Waits at most `seconds` (nothing for none or less), and less when an event for the window
// (a key, the pointer, an exposure) arrives or is already waiting. GLUT's main loop takes the
// event on its next pass. The wait is measured by the system's monotonic timers, so setting
// the time of day cannot lengthen it.
void eventWait(double seconds);
