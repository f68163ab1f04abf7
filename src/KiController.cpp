// The computer player's search for one move: the task stack, the budgeted slices of work,
// the killing of cut-off children, and the release of the tree.
#include "kicontroller.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unordered_set>

#include "DumbNode.h"
#include "SpielFeld.h"

KiController::KiController(SpielFeld* source, int depth) {
    numberofkillevents = 0;
    allocatednodes = 0;
    extradebug = false;
    // Decides the ties between equally good moves, so equal positions need not always get
    // the same answer.
    srand(static_cast<unsigned>(time(nullptr)));
    accumulatedCPU = 0;
    hasjobs = true;

    rootSpielFeld = new SpielFeld();
    source->kopieren(rootSpielFeld);
    // The root maximizes, so the whole tree evaluates for the player to move.
    rootNode =
        new DumbNode(rootSpielFeld->istdran, rootSpielFeld, depth, true, true, this, nullptr, 0);
    allocatednodes = 1;
    rootNode->buildchildren(extradebug);
    tasklist.push_back(rootNode);
    tasklist_valid.push_back(true);

    returnvalue = new int[5]();
    totalnodes = 0;
    deletednodes = 0;
}

KiController::~KiController() {
    releasePending();
    while (!garbage.empty()) {
        delete garbage.back();
        garbage.pop_back();
        allocatednodes--;
    }
    delete rootNode;  // destroys rootSpielFeld with it
    allocatednodes--;
    delete[] returnvalue;
    printf("numberofkillevents %d allocatednodes: %d totalnodes %ld deletednodes %ld\n",
           numberofkillevents, allocatednodes, totalnodes, deletednodes);
    fflush(stdout);
}

// A search abandoned before its end still holds the nodes waiting on the stack and the
// inner nodes above them that were expanded but have not heard from every child. Those
// inner nodes are reachable only through their children's father pointers: every one of
// them has a waiting descendant, since a node finishes (or is cut, killing its waiting
// children) before anything below it could be lost.
void KiController::releasePending() {
    std::unordered_set<DumbNode*> unfinished;
    std::vector<DumbNode*> doomed;
    for (size_t i = 0; i < tasklist.size(); ++i) {
        if (!tasklist_valid[i] || tasklist[i] == rootNode) continue;
        doomed.push_back(tasklist[i]);
        for (DumbNode* up = tasklist[i]->father; up != nullptr && up != rootNode; up = up->father)
            if (!unfinished.insert(up).second) break;  // the rest of the chain is known
    }
    doomed.insert(doomed.end(), unfinished.begin(), unfinished.end());
    for (DumbNode* node : doomed) {
        delete node;
        allocatednodes--;
    }
    tasklist.clear();
    tasklist_valid.clear();
}

void KiController::think(float amount) {
    accumulatedCPU += amount;
    while (accumulatedCPU > 1.0f) {
        accumulatedCPU -= 1.0f;
        if (!hasjobs) continue;
        if (!tasklist.empty()) {
            // Taken off first, so the children that expand pushes end up on top.
            DumbNode* node = tasklist.back();
            const bool valid = tasklist_valid.back();
            tasklist.pop_back();
            tasklist_valid.pop_back();
            if (valid) node->expand();
        }
        if (rootNode->determined_value) {
            hasjobs = false;
            std::copy(rootNode->bestmove, rootNode->bestmove + 5, returnvalue);
        }
    }
}

void KiController::addjob(DumbNode* offspring) {
    tasklist.push_back(offspring);
    tasklist_valid.push_back(true);
    totalnodes++;
}

void KiController::addtogarbage(DumbNode* scrap) {
    garbage.push_back(scrap);
}

void KiController::killchildren(DumbNode* schwiegermonster) {
    for (size_t i = tasklist.size(); i-- > 0;) {
        // A killed entry's node no longer exists; only its flag may be read.
        if (!tasklist_valid[i]) continue;
        DumbNode* node = tasklist[i];
        if (node->father != schwiegermonster) continue;
        delete node;
        allocatednodes--;
        tasklist_valid[i] = false;
        deletednodes++;
        numberofkillevents++;
    }
}
