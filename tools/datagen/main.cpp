// The data generator: writes every file the game reads from data/.
// Usage: datagen OUTPUT_DIR FONT_FILE
#include "datagen.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace datagen {

// Creates the output directory together with its missing parents, then runs the five writers in
// turn and folds their results into the exit status: 0 when all succeeded, 1 after a failure, 2
// for a wrong argument count.
bool makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                std::fprintf(stderr, "datagen: cannot create %s\n", part.c_str());
                return false;
            }
        }
    }
    return true;
}

}  // namespace datagen

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR FONT_FILE\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    if (!datagen::makeDirs(out)) return 1;
    bool ok = datagen::writeModels(out);
    // The call stands left of &&, so this writer runs even after an earlier one failed.
    ok = datagen::writeTextures(out) && ok;
    ok = datagen::writeFont(out, argv[2]) && ok;
    ok = datagen::writeWorlds(out) && ok;
    ok = datagen::writeAudio(out) && ok;
    return ok ? 0 : 1;
}
