// "Somewhere in the Alps".
#include "default.h"

#include "skybox.h"

namespace {

// Filled by position, so the order must stay that of SkyboxFiles: top, bottom, left, right, front,
// back.
const SkyboxFiles FILES = {"data/worlds/default/sky-sky.tga",   "data/worlds/default/sky-sea.tga",
                           "data/worlds/default/sky-left.tga",  "data/worlds/default/sky-right.tga",
                           "data/worlds/default/sky-front.tga", "data/worlds/default/sky-back.tga"};

}  // namespace

Default::Default(SpielFigur** f) {
    skyboxLightValues(ambient_light, source_light, light_pos1, light_pos2, 0.8f, 0.6f);
    skyboxLoad(FILES, skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap);
}

void Default::draw(unsigned int mode) {
    // The box itself is drawn unlit, so this matters for what is lit afterwards: materials then
    // keep their own values instead of following the current colour.
    glDisable(GL_COLOR_MATERIAL);
    skyboxDraw(mode, skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap);
}

const char* Default::name() {
    return "Somewhere in the Alps";
}

// The bright global ambient carries most of the light here, so one lamp is enough.
void Default::init(SpielFigur** toteFiguren) {
    skyboxLights(ambient_light, source_light, light_pos1, light_pos2, false);
}

// Light 1 needs no switching off here because init never turns it on.
void Default::unload() {
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
}

const char* Default::skymap() {
    return FILES.sky;
}
