// Wall-clock timing for the frame rate, the players' clocks and the smoke's ages: the time
// of day in seconds, and an interval timer with a start and an end mark; and the time
// between two frames of a game at rest.
#pragma once

// The current time in seconds: the time of day on POSIX systems, the performance counter's
// time since the system started on Windows. Only differences are used.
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
