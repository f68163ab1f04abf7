// "The Team".
#include "team.h"

#include "skybox.h"

namespace {

// The pictures named left and right are painted for the opposite sides of this box: the
// sky-right picture hangs at x = +1 (skyLeftMap) and sky-left at x = -1 (skyRightMap).
const SkyboxFiles FILES = {"data/worlds/team/sky-sky.tga",   "data/worlds/team/sky-sea.tga",
                           "data/worlds/team/sky-right.tga", "data/worlds/team/sky-left.tga",
                           "data/worlds/team/sky-front.tga", "data/worlds/team/sky-back.tga"};

}  // namespace

Team::Team() {
    skyboxLightValues(ambient_light, source_light, light_pos1, light_pos2, 0.1f, 0.7f);
    skyboxLoad(FILES, skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap);
}

void Team::draw(unsigned int mode) {
    skyboxDraw(mode, skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap);
}

const char* Team::name() {
    return "The Team";
}

void Team::init(SpielFigur** toteFiguren) {
    skyboxLights(ambient_light, source_light, light_pos1, light_pos2, true);
}

const char* Team::skymap() {
    return FILES.sky;
}
