// The game board's piece models: a new game loads them (into GL display lists) before it
// places the armies. Kept apart from the rules themselves, which need no GL: a build
// without GL leaves this file out, and with it the set-up that needs a window.
#include "SpielFeld.h"

#include <cstdio>

#include "mlkLoad.h"

void SpielFeld::loadModels(GLuint*& table, const char* const files[6]) {
    static const char* const names[6] = {"Bauer\n",   "Springer\n", "Turm\n",
                                         "Laeufer\n", "Dame\n",     "Koenig\n"};
    static const int slots[6] = {0, 2, 3, 4, 5, 6};
    delete[] table;
    table = new GLuint[ANZ_TYPEN]();
    for (int k = 0; k < 6; ++k) {
        printf("%s", names[k]);
        char path[64];
        std::snprintf(path, sizeof path, "%s", files[k]);
        mlkLoad(table[slots[k]], path);
        // Both pawn types share the pawn model.
        if (k == 0) table[1] = table[0];
    }
    printf("done.\n");
    // Progress should be visible at once even when the output goes to a pipe.
    fflush(stdout);
}

void SpielFeld::aufstellen() {
    myAni->finishMove();
    istdran = 0;

    static const char* const whiteFiles[6] = {"data/bauer-white.txt", "data/springer-white.txt",
                                              "data/turm-white.txt",  "data/laeufer-white.txt",
                                              "data/dame-white.txt",  "data/koenig-white.txt"};
    static const char* const blackFiles[6] = {"data/bauer-black.txt", "data/springer-black.txt",
                                              "data/turm-black.txt",  "data/laeufer-black.txt",
                                              "data/dame-black.txt",  "data/koenig-black.txt"};
    printf("Loading white models...\n");
    loadModels(modelsWhite, whiteFiles);
    printf("Loading black models...\n");
    loadModels(modelsBlack, blackFiles);

    placeArmies();
}
