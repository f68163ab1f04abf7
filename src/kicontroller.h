// The computer player's search for one move: a stack of nodes expanded in budgeted slices.
#pragma once

#include <vector>

class SpielFeld;
class DumbNode;

// The game view calls think once per frame with a budget of work units; the search only
// advances inside think, so the window stays responsive without a thread. Once hasjobs is
// false, returnvalue holds the chosen move.
class KiController {
public:
    bool extradebug;                   // passed to every buildchildren; changes nothing
    std::vector<DumbNode*> tasklist;   // nodes waiting to be expanded; the back is the top
    std::vector<DumbNode*> garbage;    // finished inner nodes, released with the controller
    std::vector<bool> tasklist_valid;  // parallel to tasklist: false once the node was killed
    bool hasjobs;                      // true while the search runs
    // Start column, start row, target column, target row and value of the chosen move;
    // owned; valid only once hasjobs is false.
    int* returnvalue;
    DumbNode* rootNode;        // owned
    float accumulatedCPU;      // budget received and not yet spent, in units
    SpielFeld* rootSpielFeld;  // private copy of the game board, owned by the root node
    long totalnodes;           // nodes handed over with addjob (all but the root)
    long deletednodes;         // nodes destroyed by killchildren
    int allocatednodes;        // nodes alive, the root included
    int numberofkillevents;    // always equals deletednodes

    // Searches depth plies for the player to move on source. The caller guarantees
    // depth >= 1 and both kings on the board; source is not looked at again.
    KiController(SpielFeld* source, int depth);
    // Releases every node still held, finished or not, and prints the statistics line.
    ~KiController();
    KiController(const KiController&) = delete;
    KiController& operator=(const KiController&) = delete;

    // Adds amount to the budget and spends its whole units, one stack entry each.
    void think(float amount);
    void addjob(DumbNode* offspring);
    void addtogarbage(DumbNode* scrap);
    // Destroys the children of a cut-off node that still wait on the stack; their entries
    // stay behind, marked invalid, and cost one unit each when they come off.
    void killchildren(DumbNode* schwiegermonster);

private:
    void releasePending();
};
