// Wall-clock timing for the frame rate, the players' clocks and the smoke's ages: the time
// of day in seconds, and an interval timer with a start and an end mark.
#pragma once

// The current time in seconds: the time of day on POSIX systems, the performance counter's
// time since the system started on Windows. Only differences are used.
double tget();

// Set the start and the end mark of the interval timer to now.
void tmarkStart();
void tmarkEnd();

// Seconds from the start mark to the end mark.
double tval();
