// Fatal failures: the message on standard output, then exit status 1.
#pragma once

// Prints the message (printf-style, as it stands) and ends the process with status 1. The
// Windows program has no console, so there the message also shows in a message box when
// nobody reads its output: a player who started it from Explorer or the Start menu sees
// why it closed.
[[noreturn]] void fatalExit(const char* format, ...) __attribute__((format(printf, 1, 2)));
