// Opening the game's data files for reading, and saying plainly why one cannot be read:
// missing, a folder, or refused by the system.
#pragma once

#include <cstdio>

enum DataFileProblem {
    DATA_FILE_OK = 0,
    DATA_FILE_MISSING,     // nothing of that name (or a folder on the way is missing)
    DATA_FILE_DIRECTORY,   // the name is a folder
    DATA_FILE_UNREADABLE,  // it is there, but the system will not let it be read
};

struct DataFileStatus {
    DataFileProblem problem;
    int systemError;  // errno of the refusal, for DATA_FILE_UNREADABLE; else 0
};

// Opens `path` with the C library's read mode `mode` ("r" or "rb"). On failure returns null
// and, when `why` is given, stores why there; on success `why` says DATA_FILE_OK.
FILE* dataFileOpen(const char* path, const char* mode, DataFileStatus* why);

// The reason as the picture loaders print it: "File not found", "File is a directory", or
// "File not readable (" the system's reason ")"; "" when there is no problem. The text lives
// until the next call.
const char* dataFileReason(const DataFileStatus& why);

// Every data file is found through the folder `folder` below the working directory. Unless
// it is there and readable, ends the process with status 1 and a message that names the
// working directory it was looked for in: a game started from somewhere else is the usual
// cause.
void dataFolderRequire(const char* folder);
