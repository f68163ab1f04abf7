// The skybox pictures of the four worlds.
#include "datagen.h"

#include "worlds_box.h"

namespace datagen {

namespace {

using sky::FACE_COUNT;

// 512 pixels per face: the box is seen from near its centre with a 60 degree field of view,
// so a face fills a little more than the window and finer pictures would not show.
const int FACE_SIZE = 512;

// File of each face, in the order top, bottom, z = -1, x = -1, x = +1, z = +1. The alpine
// and the valley world name their side files after the fields they load them into; the
// studio and the living room load their sky-right picture onto the face at x = +1.
const char* const ALPS_FILES[FACE_COUNT] = {"sky-sky.tga",   "sky-sea.tga",  "sky-front.tga",
                                            "sky-right.tga", "sky-left.tga", "sky-back.tga"};
const char* const SWAPPED_FILES[FACE_COUNT] = {"sky-sky.tga",  "sky-sea.tga",   "sky-front.tga",
                                               "sky-left.tga", "sky-right.tga", "sky-back.tga"};
const char* const VALLEY_FILES[FACE_COUNT] = {"Top01.tga",   "Bottom01.tga", "Front01.tga",
                                              "Right01.tga", "Left01.tga",   "Back01.tga"};

bool writeWorld(const std::string& dataDir, const char* name, const char* const files[],
                sky::SkyColour colour, bool rle) {
    const std::string dir = dataDir + "/worlds/" + name;
    return makeDirs(dir) && sky::writeSkybox(dir, files, colour, FACE_SIZE, rle);
}

}  // namespace

// The outdoor worlds are full of fine detail and stored uncompressed; the two rooms have
// large even areas and use the run-length form.
bool writeWorlds(const std::string& dataDir) {
    bool ok = writeWorld(dataDir, "default", ALPS_FILES, sky::alpsColour, false);
    ok = writeWorld(dataDir, "team", SWAPPED_FILES, sky::teamColour, true) && ok;
    ok = writeWorld(dataDir, "valley", VALLEY_FILES, sky::valleyColour, false) && ok;
    ok = writeWorld(dataDir, "livingRoom", SWAPPED_FILES, sky::livingRoomColour, true) && ok;
    return ok;
}

}  // namespace datagen
