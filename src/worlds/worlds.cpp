// The registry of the worlds.
#include "worlds.h"

#include <cstdio>

#include "default.h"
#include "livingRoom.h"
#include "team.h"
#include "valley.h"

namespace {

// Shown at once, not at the end of the line: each world takes a moment to load its pictures.
void progress(const char* text) {
    std::printf("%s", text);
    std::fflush(stdout);
}

}  // namespace

Worlds::Worlds(SpielFigur** f) {
    anz_toteFiguren = 0;
    toteFiguren = nullptr;
    num_worlds = 4;
    theWorlds = new World*[num_worlds];
    progress("Loading Worlds ");
    theWorlds[0] = new Default(f);
    progress(".");
    theWorlds[1] = new Team();
    progress(".");
    theWorlds[2] = new livingRoom();
    progress(".");
    theWorlds[3] = new Valley();
    progress(".");
    progress(" done.\n");
    currentWorld = -1;
    chooseWorld(0);
}

int Worlds::availableWorlds() {
    return num_worlds;
}

// Indices outside the registry name no world: null, and chooseWorld ignores them.
const char* Worlds::worldName(int i) {
    if (i < 0 || i >= num_worlds) return nullptr;
    return theWorlds[i]->name();
}

const char* Worlds::currentWorldName() {
    return worldName(currentWorld);
}

// Choosing the current world again runs its unload and init again.
void Worlds::chooseWorld(int i) {
    if (i < 0 || i >= num_worlds) return;
    if (currentWorld != -1) theWorlds[currentWorld]->unload();
    currentWorld = i;
    std::printf("Using world: \"%s\"\n", theWorlds[i]->name());
    theWorlds[i]->init(toteFiguren);
}

void Worlds::draw(unsigned int mode) {
    theWorlds[currentWorld]->draw(mode);
}

void Worlds::drawScenery(unsigned int mode) {
    theWorlds[currentWorld]->drawScenery(mode);
}

void Worlds::drawEffects() {
    theWorlds[currentWorld]->drawEffects();
}

bool Worlds::effectsBounds(float lowest[3], float highest[3]) {
    return theWorlds[currentWorld]->effectsBounds(lowest, highest);
}

void Worlds::animate(float tick) {
    theWorlds[currentWorld]->animate(tick);
}

bool Worlds::still() {
    return theWorlds[currentWorld]->still();
}

void Worlds::figureDies(SpielFigur* figur) {
    if (figur == nullptr) return;
    SpielFigur** grown = new SpielFigur*[anz_toteFiguren + 1];
    for (int k = 0; k < anz_toteFiguren; ++k) grown[k] = toteFiguren[k];
    grown[anz_toteFiguren] = figur;
    delete[] toteFiguren;
    toteFiguren = grown;
    ++anz_toteFiguren;
    theWorlds[currentWorld]->figureDies(figur);
}

void Worlds::resetDeadFigures() {
    delete[] toteFiguren;
    toteFiguren = nullptr;
    anz_toteFiguren = 0;
}
