// One node of the computer player's game tree: move list, material evaluation, expansion
// into children on the controller's stack, and the minimax step with its cut-off.
#include "DumbNode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "SpielFeld.h"
#include "kicontroller.h"

namespace {

// Marks the best-move array as holding no move yet.
constexpr int NO_MOVE = 222;

// All material but the kings is worth 49, so a balance beyond this means a king is gone.
constexpr float KING_GONE = 999856.0f;

bool onBoard(int x, int y) {
    return x >= 0 && x < MAX_X && y >= 0 && y < MAX_Y;
}

}  // namespace

DumbNode::DumbNode(int player, SpielFeld* situation, int max_level, bool istop, bool maximieren,
                   KiController* p_master, DumbNode* p_father, int p_ID) {
    initNode(player, situation, max_level, istop, maximieren, p_master, p_father, p_ID);
}

DumbNode::DumbNode(int player, SpielFeld* situation, int max_level, KiController* p_master,
                   DumbNode* p_father, int p_ID) {
    initNode(player, situation, max_level, true, true, p_master, p_father, p_ID);
}

DumbNode::DumbNode() {
    printf("das sollte nicht passieren!");
    fflush(stdout);
}

DumbNode::~DumbNode() {
    delete[] bestmove;
    delete condition;
}

void DumbNode::initNode(int player, SpielFeld* situation, int max_level, bool istop,
                        bool maximieren, KiController* p_master, DumbNode* p_father, int p_ID) {
    this_player = player;
    master = p_master;
    father = p_father;
    myID = p_ID;
    root = istop;
    determined_value = false;
    isMax = maximieren;
    condition = situation;
    receivedchildren = 0;
    numchildren = 0;
    this_level = max_level;
    delete[] bestmove;
    bestmove = new int[5];
    for (int i = 0; i < 4; ++i) bestmove[i] = NO_MOVE;
    bestmove[4] = isMax ? SEARCHNODE_INIT_ISMAX : SEARCHNODE_INIT_ISMIN;
}

void DumbNode::buildchildren(bool extradebug) {
    if (this_level == 0) return;
    condition->forEachLegalMove([this](int x, int y, int k, int j) {
        v_start_x.push_back(x);
        v_start_y.push_back(y);
        v_stop_x.push_back(k);
        v_stop_y.push_back(j);
    });
    numchildren = static_cast<int>(v_start_x.size());
}

int DumbNode::calc() {
    SpielFigur** figuren = condition->getMeineFiguren();
    int sum = 0;
    for (int i = 0; i < ANZ_FIGUREN; ++i) {
        const int a = figuren[0][i].getGeschlagen() ? 0 : 1;
        const int b = figuren[1][i].getGeschlagen() ? 0 : 1;
        const int w = static_cast<int>(bewertung[i]);
        sum += this_player == 0 ? (a - b) * w : (b - a) * w;
    }
    return sum;
}

void DumbNode::expand() {
    const int t = calc();

    // A node whose side cannot move would push nothing and never hear from a child, which
    // would hold up its father and the whole search; it counts its material instead. The
    // root has no father to tell, so it is left waiting (the search then stays unfinished
    // rather than hand back a move that does not exist).
    const bool kingGone = std::fabs(static_cast<float>(t)) > KING_GONE;
    const bool stuck = numchildren == 0 && !root;
    if (this_level == 0 || kingGone || stuck) {
        father->propose(myID, t);
        master->allocatednodes--;
        delete this;
        return;
    }

    for (int p = 0; p < numchildren; ++p) {
        SpielFeld* next = new SpielFeld();
        condition->kopieren(next);
        const int sx = v_start_x[p], sy = v_start_y[p], tx = v_stop_x[p], ty = v_stop_y[p];
        if (sx > 16) {
            printf("this should not be%d%d%d%d%d%d%d%d%d", sx, sy, tx, ty, numchildren,
                   root ? 1 : 0, myID, t, this_level);
            fflush(stdout);
        }
        // The board does not check coordinates in computer mode; a move off the board
        // would write outside it. The child then keeps the unchanged position, so it is
        // still searched and reports like its siblings.
        if (onBoard(sx, sy) && onBoard(tx, ty)) next->bewegen(sx, sy, tx, ty, true);
        DumbNode* child =
            new DumbNode(this_player, next, this_level - 1, false, !isMax, master, this, p);
        master->allocatednodes++;
        child->buildchildren(master->extradebug);
        master->addjob(child);
    }
    // Nothing reads an inner node's board once its children hold their own copies: its value
    // comes from theirs, and their reports read only the move lists and the best move. So the
    // board goes now rather than with the node when the search ends; what stays alive is the
    // boards of the nodes still waiting on the stack, a few plies' worth of moves, instead of
    // one for every inner node the search has passed through. Which moves are searched, in
    // which order, and what each reports, is decided before this point and cannot change.
    // The root keeps its board: it is the controller's rootSpielFeld.
    if (!root) {
        delete condition;
        condition = nullptr;
    }
}

void DumbNode::storeMove(int p_id, int p_result) {
    bestmove[0] = v_start_x[p_id];
    bestmove[1] = v_start_y[p_id];
    bestmove[2] = v_stop_x[p_id];
    bestmove[3] = v_stop_y[p_id];
    bestmove[4] = p_result;
}

void DumbNode::propose(int p_id, int p_result) {
    receive(p_id, p_result, true);
}

void DumbNode::receive(int p_id, int p_result, bool exact) {
    receivedchildren++;
    const int best = bestmove[4];

    // A tie replaces the stored move with probability 1/numchildren, so among equal moves
    // the earliest reported one is favoured. A child that was cut off reports only a bound
    // that ties at best; its true value may be worse, so it never takes the move on a tie
    // (at the root that would hand back a move that loses material the search saw).
    // The cut-off looks at the direct father only, and a tie with its value is enough: the
    // father will not choose this node for its value anyway.
    bool cut = false;
    if (isMax) {
        if (p_result > best || (exact && p_result == best && rand() % numchildren == 0))
            storeMove(p_id, p_result);
        cut = !root && bestmove[4] >= father->bestmove[4];
    } else {
        if (p_result < best || (exact && p_result == best && rand() % numchildren == 0))
            storeMove(p_id, p_result);
        cut = !root && bestmove[4] <= father->bestmove[4];
    }

    if (cut) {
        master->killchildren(this);
        receivedchildren = numchildren;
    }

    if (receivedchildren == numchildren) {
        if (!root) {
            father->receive(myID, bestmove[4], !cut);
            master->addtogarbage(this);
        }
        determined_value = true;
    }
}
