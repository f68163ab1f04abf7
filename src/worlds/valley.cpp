// "The Dark Valey" (the name is spelt as the menu has always shown it).
#include "valley.h"

#include "skybox.h"

namespace {

// Paths are relative, so the process must start in the directory that holds data/.
const SkyboxFiles FILES = {"data/worlds/valley/Top01.tga",   "data/worlds/valley/Bottom01.tga",
                           "data/worlds/valley/Left01.tga",  "data/worlds/valley/Right01.tga",
                           "data/worlds/valley/Front01.tga", "data/worlds/valley/Back01.tga"};

}  // namespace

// Needs a current GL context for the pictures. The six maps go in the same order here as in
// draw(), so a swap in one place alone would put pictures on the wrong sides.
Valley::Valley() {
    skyboxLightValues(ambient_light, source_light, light_pos1, light_pos2, 0.1f, 0.7f);
    skyboxLoad(FILES, skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap);
}

void Valley::draw(unsigned int mode) {
    skyboxDraw(mode, skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap);
}

const char* Valley::name() {
    return "The Dark Valey";
}

// Runs at every choice of this world and reuses the light values the constructor filled in.
void Valley::init(SpielFigur** toteFiguren) {
    skyboxLights(ambient_light, source_light, light_pos1, light_pos2, true);
}

// Not virtual in World, so a call through a World pointer returns null instead of this path.
const char* Valley::skymap() {
    return FILES.sky;
}
