// "Living Room": a room whose front wall holds a fireplace, with four smoke columns rising
// from its embers: three in fire colours and one in a cool blue.
#pragma once

#include <GL/gl.h>

#include "FXSmokeTrace.h"
#include "world.h"

class livingRoom : public World {
public:
    GLfloat ambient_light[4], source_light[4], light_pos1[4], light_pos2[4];
    GLuint skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap;
    FXSmokeTrace* fire1;  // yellow
    FXSmokeTrace* fire2;  // orange
    FXSmokeTrace* fire3;  // dark red
    FXSmokeTrace* fire4;  // blue, two layers only

    livingRoom();

    // The room, then the fires over it. The fires advance only here and in drawEffects, in
    // selection passes too.
    void draw(unsigned int mode) override;
    // Never: the smoke moves with the clock.
    bool still() override;
    // The room alone, and the fires over the finished scene.
    void drawScenery(unsigned int mode) override;
    void drawEffects() override;
    bool effectsBounds(float lowest[3], float highest[3]) override;
    const char* name() override;
    // Leaves both lamps on when the world is left: there is no unload of its own.
    void init(SpielFigur** toteFiguren) override;
    const char* skymap();
};
