// Fatal failures: the message on standard output, then exit status 1.
#include "fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

// Whether a parent reads the standard output: it handed the process a pipe or a file. A
// program started from Explorer or a shortcut has no standard output at all.
static bool outputIsRead() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
    DWORD type = GetFileType(out);
    return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}
#endif

void fatalExit(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    std::fputs(text, stdout);
    std::fflush(stdout);
#ifdef _WIN32
    if (!outputIsRead()) {
        // The message without the blank lines around it that the output gives it.
        char* start = text;
        while (*start == '\n') ++start;
        size_t length = std::strlen(start);
        while (length > 0 && start[length - 1] == '\n') start[--length] = '\0';
        MessageBoxA(nullptr, start, "Quorvel", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    }
#endif
    std::exit(1);
}
