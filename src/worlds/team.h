// "The Team": a dim sky lit by two lamps.
#pragma once

#include <GL/gl.h>

#include "world.h"

class Team : public World {
public:
    GLfloat ambient_light[4], source_light[4], light_pos1[4], light_pos2[4];
    GLuint skyMap, seaMap, skyLeftMap, skyRightMap, skyFrontMap, skyBackMap;

    Team();

    void draw(unsigned int mode) override;
    const char* name() override;
    // Leaves both lamps on when the world is left: there is no unload of its own.
    void init(SpielFigur** toteFiguren) override;
    const char* skymap();
};
