// "Living Room".
#include "livingRoom.h"

#include <algorithm>

#include "skybox.h"

namespace {

// As in "The Team", the left and right pictures swap sides.
const SkyboxFiles FILES = {
    "data/worlds/livingRoom/sky-sky.tga",   "data/worlds/livingRoom/sky-sea.tga",
    "data/worlds/livingRoom/sky-right.tga", "data/worlds/livingRoom/sky-left.tga",
    "data/worlds/livingRoom/sky-front.tga", "data/worlds/livingRoom/sky-back.tga"};

const char* const SPRITES[3] = {"data/worlds/livingRoom/smoke01.tga",
                                "data/worlds/livingRoom/smoke02.tga",
                                "data/worlds/livingRoom/smoke03.tga"};

// The embers of the fireplace, just in front of the front wall at z = -20.
const Vector3f HEARTH = {0, -5, -19};
const float EXPAND = 0.1f;
const double LIFETIME = 0.5;
const float RISE = 0.09f;

// Each fire reads the sprite files for itself and so holds its own three textures.
FXSmokeTrace* makeFire(float r, float g, float b, int layers, float driftX) {
    FXSmokeTrace* fire = new FXSmokeTrace(HEARTH);
    for (const char* sprite : SPRITES) fire->addTexture(sprite);
    fire->setColor(r, g, b);
    fire->setExpand(EXPAND);
    fire->setLifeTime(LIFETIME);
    fire->setNumberOfLayers(layers);  // after the lifetime: it sets the creation interval
    fire->setDrift({driftX, RISE, 0});
    return fire;
}

}  // namespace

livingRoom::livingRoom() {
    skyboxLightValues(ambient_light, source_light, light_pos1, light_pos2, 0.1f, 0.7f);
    skyboxLoad(FILES, skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap);
    fire1 = makeFire(1, 0.9333f, 0, 10, -0.01f);
    fire2 = makeFire(1, 0.6941f, 0, 10, -0.02f);
    fire3 = makeFire(0.6275f, 0.2118f, 0.0157f, 10, -0.02f);
    fire4 = makeFire(0.0784f, 0.302f, 0.4706f, 2, -0.01f);
    fire4->setSize(1.0f);
}

namespace {

// overScene: the fires go over a finished scene, whose depth hides them where the board lies
// in front. Otherwise they go straight over the room.
void drawFires(livingRoom& room, bool overScene) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_COLOR_MATERIAL);
    // Over the room alone there is no depth test: the smoke shows over the wall it stands
    // against (the room is drawn without depth) and writes no depth, so the board drawn
    // afterwards covers it. Over the scene the depth test gives the same picture: the fires
    // stand 19 units from the board's middle, further than the camera ever goes, so every
    // part of the board is nearer the eye than any smoke behind it, and nothing else of the
    // scene has depth.
    if (overScene) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // The blue fire goes before the dark red one, which therefore lies on top of it.
    room.fire1->draw();
    room.fire2->draw();
    room.fire4->draw();
    room.fire3->draw();
    glPopAttrib();
}

}  // namespace

void livingRoom::draw(unsigned int mode) {
    drawScenery(mode);
    drawFires(*this, false);
}

void livingRoom::drawScenery(unsigned int mode) {
    skyboxDraw(mode, skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap);
}

void livingRoom::drawEffects() {
    drawFires(*this, true);
}

bool livingRoom::effectsBounds(float lowest[3], float highest[3]) {
    Vector3f lo, hi;
    fire1->bounds(lo, hi);
    for (FXSmokeTrace* fire : {fire2, fire3, fire4}) {
        Vector3f l, h;
        fire->bounds(l, h);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y), std::min(lo.z, l.z)};
        hi = {std::max(hi.x, h.x), std::max(hi.y, h.y), std::max(hi.z, h.z)};
    }
    lowest[0] = lo.x, lowest[1] = lo.y, lowest[2] = lo.z;
    highest[0] = hi.x, highest[1] = hi.y, highest[2] = hi.z;
    return true;
}

bool livingRoom::still() {
    return false;
}

const char* livingRoom::name() {
    return "Living Room";
}

void livingRoom::init(SpielFigur** toteFiguren) {
    skyboxLights(ambient_light, source_light, light_pos1, light_pos2, true);
}

const char* livingRoom::skymap() {
    return FILES.sky;
}
