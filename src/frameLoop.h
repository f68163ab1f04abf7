// The game's frames under GLUT's main loop: one step of the game view and one picture per
// frame, at once while anything moves, at the display's frame time while the game rests.
#pragma once

class Display;

// Registers the frame loop with GLUT for the view. Call once, before glutMainLoop.
void frameLoopStart(Display* view);

// An event came in (a key, a button, a drag, a new window size): if the game rests, the
// event's frame runs now rather than at the next frame time, so whatever the event changes
// shows at once and a change that sets something moving ends the rest. Call it after the
// event has been handled.
void frameLoopWake();

// Whether a game at rest waits for its frame times (true at start); without, every frame
// runs at once as before. For benchmarks that compare the two.
void frameLoopPace(bool pace);
