// One node of the computer player's game tree: a position, the moves of the side to move,
// and the best move and value found below it so far.
#pragma once

#include <vector>

class SpielFeld;
class KiController;

// The tree is not searched by recursion: the controller keeps the nodes that wait to be
// expanded on a stack and expands one per unit of work. A node passes its value to its
// father the moment that value is known, and the father passes its own on as soon as its
// last child has reported.
class DumbNode {
public:
    int myID = 0;              // index of the father's move that leads here; 0 for the root
    int numchildren = 0;       // length of the move list; 0 until buildchildren has run
    int receivedchildren = 0;  // children that have reported (all of them once cut off)
    bool root = false;
    bool determined_value = false;   // the node's final value is known
    KiController* master = nullptr;  // the controller that owns the node
    DumbNode* father = nullptr;      // null for the root
    // Start column, start row, target column, target row of the best move so far, and its
    // value; owned. The coordinates are 222 until the first child reports.
    int* bestmove = nullptr;
    // Move i goes from (v_start_x[i], v_start_y[i]) to (v_stop_x[i], v_stop_y[i]).
    std::vector<int> v_start_x;
    std::vector<int> v_start_y;
    std::vector<int> v_stop_x;
    std::vector<int> v_stop_y;
    // The node's own board; owned. Released once an inner node other than the root has
    // made its children, since nothing reads it after that (null from then on).
    SpielFeld* condition = nullptr;
    int this_level = 0;   // remaining depth; 0 makes a leaf
    bool isMax = true;    // takes the maximum of its children, else the minimum
    int this_player = 0;  // the player for whom the whole tree evaluates

    DumbNode(int player, SpielFeld* situation, int max_level, bool istop, bool maximieren,
             KiController* p_master, DumbNode* p_father, int p_ID);
    // A maximizing root.
    DumbNode(int player, SpielFeld* situation, int max_level, KiController* p_master,
             DumbNode* p_father, int p_ID);
    // Nothing should build a node without a position; this only complains. The fields
    // keep their defaults, so such a node can still be destroyed safely.
    DumbNode();
    ~DumbNode();
    // A node owns its board and its best-move array through raw pointers.
    DumbNode(const DumbNode&) = delete;
    DumbNode& operator=(const DumbNode&) = delete;

    // Takes ownership of situation.
    void initNode(int player, SpielFeld* situation, int max_level, bool istop, bool maximieren,
                  KiController* p_master, DumbNode* p_father, int p_ID);
    // Fills the move list from the board's marks, by piece id, then target column, then
    // target row. extradebug changes nothing.
    void buildchildren(bool extradebug);
    // Material balance of the node's board, seen from this_player.
    int calc();
    // A leaf reports its value and destroys itself; an inner node pushes one child per
    // move onto the controller's stack and waits for their reports.
    void expand();
    // The child reached by move p_id reports its value.
    void propose(int p_id, int p_result);

private:
    // exact is false for the report of a child that was cut off: its value is only a
    // bound, good enough to decide the father's value but not to win a tie for its move.
    void receive(int p_id, int p_result, bool exact);
    void storeMove(int p_id, int p_result);
};
