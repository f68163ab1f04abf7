// Opening the game's data files for reading, and saying plainly why one cannot be read:
// missing, a folder, or refused by the system.
#include "dataFile.h"

#include "fatal.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#ifdef _WIN32
#include <direct.h>
#define getcwd _getcwd
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

bool isFolder(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void say(DataFileStatus* why, DataFileProblem problem, int systemError) {
    if (why != nullptr) *why = DataFileStatus{problem, systemError};
}

}  // namespace

FILE* dataFileOpen(const char* path, const char* mode, DataFileStatus* why) {
    FILE* file = std::fopen(path, mode);
    if (file == nullptr) {
        const int error = errno;
        // Windows refuses to open a folder as a file ("permission denied"); say what it is.
        if (isFolder(path))
            say(why, DATA_FILE_DIRECTORY, 0);
        else if (error == ENOENT || error == ENOTDIR)
            say(why, DATA_FILE_MISSING, 0);
        else
            say(why, DATA_FILE_UNREADABLE, error);
        return nullptr;
    }
    // Linux opens a folder for reading, and only the first read fails: the loaders would
    // take that for a file cut short.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        say(why, DATA_FILE_DIRECTORY, 0);
        return nullptr;
    }
    say(why, DATA_FILE_OK, 0);
    return file;
}

const char* dataFileReason(const DataFileStatus& why) {
    static char text[160];
    switch (why.problem) {
        case DATA_FILE_OK:
            return "";
        case DATA_FILE_MISSING:
            return "File not found";
        case DATA_FILE_DIRECTORY:
            return "File is a directory";
        case DATA_FILE_UNREADABLE:
            break;
    }
    std::snprintf(text, sizeof text, "File not readable (%s)", std::strerror(why.systemError));
    return text;
}

void dataFolderRequire(const char* folder) {
    char reason[160] = "";
    struct stat info;
    if (stat(folder, &info) != 0) {
        const int error = errno;
        if (error == ENOENT)
            std::snprintf(reason, sizeof reason, "Data folder not found");
        else
            std::snprintf(reason, sizeof reason, "Data folder not readable (%s)",
                          std::strerror(error));
    } else if (!S_ISDIR(info.st_mode)) {
        std::snprintf(reason, sizeof reason, "Data folder is not a directory");
    }
#ifndef _WIN32
    // Its files are found by name, so it must also be searchable.
    else if (access(folder, R_OK | X_OK) != 0) {
        std::snprintf(reason, sizeof reason, "Data folder not readable (%s)", std::strerror(errno));
    }
#endif
    if (reason[0] == '\0') return;
    char here[4096];
    if (getcwd(here, sizeof here) == nullptr)
        std::snprintf(here, sizeof here, "a working directory whose name cannot be read (%s)",
                      std::strerror(errno));
    fatalExit("%s : %s (looked in %s)\n", reason, folder, here);
}
