// What the worlds have in common: the box of six sky pictures drawn around the board, and the
// lights a world switches on when it becomes current.
#pragma once

#include <GL/gl.h>

// The picture files of one box, in the order the worlds load them into their fields
// skyMap (top), seaMap (bottom), skyLeftMap (x = +1), skyRightMap (x = -1),
// skyFrontMap (z = -1) and skyBackMap (z = +1).
struct SkyboxFiles {
    const char* sky;
    const char* sea;
    const char* left;
    const char* right;
    const char* front;
    const char* back;
};

// Loads the six pictures through the texture cache, in the order of the fields.
void skyboxLoad(const SkyboxFiles& files, GLuint& skyMap, GLuint& seaMap, GLuint& skyLeftMap,
                GLuint& skyRightMap, GLuint& skyFrontMap, GLuint& skyBackMap);

// Draws the box, 20 units from the origin of the current modelview matrix, with lighting off;
// lighting is on again afterwards. Drawn like this twice in a row, the sky is kept off
// screen and copied back while nothing it depends on changes. In a selection pass (mode GL_SELECT)
// each face carries its name, 11 to 16, so a click on the sky is told apart from the board.
void skyboxDraw(unsigned int mode, GLuint skyMap, GLuint seaMap, GLuint skyLeftMap,
                GLuint skyRightMap, GLuint skyFrontMap, GLuint skyBackMap);

// Whether the last sky drawn in a frame was the kept copy of the same sky drawn before: a sky
// that stays the same while the camera and the window rest is copied back, not drawn again.
bool skyboxKeptSkyShown();

// Fills a world's light fields. Every world places its two lights at the same points and uses
// grey light; only the levels of the global ambient and of the lights' diffuse colour differ.
void skyboxLightValues(GLfloat ambient_light[4], GLfloat source_light[4], GLfloat light_pos1[4],
                       GLfloat light_pos2[4], GLfloat ambient, GLfloat source);

// Turns lighting on with the given global ambient and light 0, and light 1 too if asked.
// The positions are taken in the modelview matrix current at the call.
void skyboxLights(const GLfloat ambient_light[4], const GLfloat source_light[4],
                  const GLfloat light_pos1[4], const GLfloat light_pos2[4], bool secondLight);
