// Timing for the frame rate, the players' clocks, the smoke's ages and the waits of a game at
// rest, on a clock that never steps: the time in seconds, and an interval timer with a start
// and an end mark; and the time between two frames of a game at rest.
#pragma once

// The current time in seconds on a monotonic clock (CLOCK_MONOTONIC on POSIX systems, the
// performance counter on Windows), counted from an arbitrary start: setting the time of day
// does not move it. Only differences are used.
double tget();

// Set the start and the end mark of the interval timer to now.
void tmarkStart();
void tmarkEnd();

// Seconds from the start mark to the end mark.
double tval();

// The time between two refreshes of the display, in seconds: the rate of the primary display
// where the system tells it (Windows), else 60 per second. A game at rest shows no more
// frames than the display can.
double tframeInterval();

// Makes the waits of this process end within a millisecond of their time. Windows otherwise
// wakes a waiting program only on its timer's tick of 15.6 ms, which would turn a wait for
// the next frame at 60 per second into one of two ticks. Nothing to do elsewhere.
void tfineWaits();
