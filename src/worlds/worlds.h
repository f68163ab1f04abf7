// The registry of the four worlds: owns them, knows the current one, switches between them
// and passes drawing and animation on to it.
#pragma once

#include "world.h"

class Worlds {
public:
    World** theWorlds;         // indexed 0 to num_worlds - 1; owned
    int num_worlds;            // 4
    SpielFigur** toteFiguren;  // captured pieces in order of capture; null while empty
    int anz_toteFiguren;
    int currentWorld;  // -1 only while the registry is being built

    // Builds the four worlds and makes world 0 current. f is the board's piece table.
    // Needs a current GL context: the worlds load their pictures here.
    explicit Worlds(SpielFigur** f);
    ~Worlds() {}

    int availableWorlds();
    const char* worldName(int i);
    const char* currentWorldName();
    void chooseWorld(int i);
    void draw(unsigned int mode);
    // The current world in two halves, as World::drawScenery and World::drawEffects.
    void drawScenery(unsigned int mode);
    void drawEffects();
    bool effectsBounds(float lowest[3], float highest[3]);
    void animate(float tick);
    // Whether the current world's picture stays the same while the camera rests.
    bool still();
    void figureDies(SpielFigur* figur);
    void resetDeadFigures();
};
