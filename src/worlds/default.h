// "Somewhere in the Alps": the world the game starts in, a mountain panorama under one bright
// light. The only world that switches its lighting off again when it is left.
#pragma once

#include <GL/gl.h>

#include "world.h"

class Default : public World {
public:
    GLfloat ambient_light[4], source_light[4], light_pos1[4], light_pos2[4];
    GLuint skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap;

    // f is the board's piece table; the world keeps nothing of it.
    explicit Default(SpielFigur** f);

    void draw(unsigned int mode) override;
    const char* name() override;
    void init(SpielFigur** toteFiguren) override;
    void unload() override;
    const char* skymap();
};
