// The game's frames under GLUT's main loop: one step of the game view and one picture per
// frame, at once while the computer searches or a button is held, at the display's frame
// time otherwise.
#pragma once

class Display;

// Registers the frame loop with GLUT for the view. Call once, before glutMainLoop.
void frameLoopStart(Display* view);

// An event came in (a key, a button, a drag, a new window size): if frames are paced, the
// event's frame runs now rather than at the next frame time, so whatever the event changes
// shows at once and a change that needs fast frames (a search, a held button) ends the
// pacing. Call it after the event has been handled.
void frameLoopWake();

// Whether frames that may wait do wait for their frame times (true at start); without, every
// frame runs at once. For benchmarks that compare the two.
void frameLoopPace(bool pace);
