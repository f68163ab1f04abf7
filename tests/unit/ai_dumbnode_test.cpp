// The search node on its own: material count, move list and its order, leaves and nodes
// without a move, the minimax step with its random tie-break, and the cut-off.
#include "DumbNode.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "SpielFeld.h"
#include "kicontroller.h"
#include "perft.h"
#include "../ai/search_positions.h"

using namespace aitest;

namespace {

Move moveOf(const DumbNode& n, int i) {
    return {n.v_start_x[i], n.v_start_y[i], n.v_stop_x[i], n.v_stop_y[i]};
}

Move storedMove(const DumbNode& n) {
    return {n.bestmove[0], n.bestmove[1], n.bestmove[2], n.bestmove[3]};
}

// White's lone king in the corner, Black's far away: eight moves, every one across a wrap
// or next to it.
SpielFeld* loneKings() {
    return boardWith({{0, KOENIG, KOENIG_T, 0, 0}, {1, KOENIG, KOENIG_T, 8, 4}}, 0);
}

// A seed whose first draw decides a tie among n children for the newcomer.
unsigned seedWhoseFirstDrawHits(int n) {
    for (unsigned s = 1;; ++s) {
        srand(s);
        if (rand() % n == 0) return s;
    }
}

}  // namespace

TEST(DumbNodeCalc, MaterialBalanceForEitherPlayer) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> captured;  // (player, piece id)
        int forWhite;
        int forBlack;
    };
    const Case cases[] = {
        {"all pieces on the board", {}, 0, 0},
        {"black queen gone", {{1, DAME}}, 9, -9},
        {"white rook and black pawn gone", {{0, TURM2}, {1, BAUER3}}, -5, 5},
        {"both knights of black gone", {{1, SPRINGER1}, {1, SPRINGER2}}, 8, -8},
        {"black king gone", {{1, KOENIG}}, 1000000, -1000000},
        {"white king and queen gone", {{0, KOENIG}, {0, DAME}}, -1000009, 1000009},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int player = 0; player < 2; ++player) {
            SpielFeld* board = opening();
            for (auto [p, id] : c.captured) board->getMeineFiguren()[p][id].setGeschlagen(true);
            DumbNode node(player, board, 0, true, true, nullptr, nullptr, 0);
            EXPECT_EQ(node.calc(), player == 0 ? c.forWhite : c.forBlack) << "player " << player;
        }
    }
}

TEST(DumbNodeInit, FreshNodeHoldsNoMoveAndItsStartValue) {
    for (bool maximize : {true, false}) {
        DumbNode node(1, opening(), 2, false, maximize, nullptr, nullptr, 7);
        EXPECT_EQ(storedMove(node), (Move{222, 222, 222, 222}));
        EXPECT_EQ(node.bestmove[4], maximize ? SEARCHNODE_INIT_ISMAX : SEARCHNODE_INIT_ISMIN);
        EXPECT_EQ(node.myID, 7);
        EXPECT_EQ(node.this_player, 1);
        EXPECT_EQ(node.this_level, 2);
        EXPECT_EQ(node.numchildren, 0);
        EXPECT_EQ(node.receivedchildren, 0);
        EXPECT_FALSE(node.determined_value);
    }
    DumbNode top(0, opening(), 1, nullptr, nullptr, 0);
    EXPECT_TRUE(top.root);
    EXPECT_TRUE(top.isMax);
}

TEST(DumbNodeInit, GuardConstructorComplainsAndIsSafeToDestroy) {
    testing::internal::CaptureStdout();
    { DumbNode stray; }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "das sollte nicht passieren!");
}

TEST(DumbNodeMoves, DepthZeroHasNoMoveList) {
    DumbNode node(0, opening(), 0, false, false, nullptr, nullptr, 0);
    node.buildchildren(false);
    EXPECT_EQ(node.numchildren, 0);
    EXPECT_TRUE(node.v_start_x.empty());
}

TEST(DumbNodeMoves, KingMovesOrderedByTargetColumnThenRowAcrossTheWrap) {
    DumbNode node(0, loneKings(), 1, nullptr, nullptr, 0);
    node.buildchildren(true);  // the debug switch changes nothing
    const std::vector<Move> expected = {{0, 0, 0, 1}, {0, 0, 0, 7},  {0, 0, 1, 0},  {0, 0, 1, 1},
                                        {0, 0, 1, 7}, {0, 0, 15, 0}, {0, 0, 15, 1}, {0, 0, 15, 7}};
    ASSERT_EQ(node.numchildren, static_cast<int>(expected.size()));
    for (int i = 0; i < node.numchildren; ++i) EXPECT_EQ(moveOf(node, i), expected[i]) << i;
}

TEST(DumbNodeMoves, ListIsEveryMarkedMoveByPieceIdThenTarget) {
    std::vector<std::pair<std::string, SpielFeld*>> boards = {{"opening", opening()}};
    for (const Line& line : middleGames()) boards.push_back({line.name, play(line)});
    SpielFeld* blackToMove = opening();
    blackToMove->bewegen(5, 5, 7, 5, true);
    boards.push_back({"opening, black to move", blackToMove});

    for (auto& [name, board] : boards) {
        SCOPED_TRACE(name);
        ASSERT_NE(board, nullptr);
        const int perftOne = static_cast<int>(perft(board, 1));
        DumbNode node(board->istdran, board, 1, nullptr, nullptr, 0);
        node.buildchildren(false);
        ASSERT_EQ(node.numchildren, perftOne);
        ASSERT_EQ(node.v_stop_y.size(), size_t(perftOne));
        int lastKey = -1;
        for (int i = 0; i < node.numchildren; ++i) {
            const Move m = moveOf(node, i);
            const SpielFigur* piece = board->mySpielData[m.vonX][m.vonY].getSpielFigur();
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->getSpieler(), board->istdran);
            // piece id, then target column, then target row: strictly ascending
            const int key = (piece->getID() * MAX_X + m.nachX) * MAX_Y + m.nachY;
            EXPECT_GT(key, lastKey) << "move " << i;
            lastKey = key;
            EXPECT_TRUE(isMarked(board, m)) << "move " << i;
        }
    }
}

// The leaf rule: depth 0, a captured king, or (at any depth) a side without a move makes
// the node report its material to its father with its own index and destroy itself.
TEST(DumbNodeExpand, LeavesReportTheirMaterialAndDisappear) {
    struct Case {
        const char* name;
        SpielFeld* (*board)();
        int level;
        int value;      // for White
        bool hasMoves;  // moves exist, but none may be searched
    };
    const Case cases[] = {
        {"depth 0",
         [] {
             SpielFeld* b = opening();
             b->getMeineFiguren()[1][DAME].setGeschlagen(true);
             return b;
         },
         0, 9, false},
        {"black king captured, depth 2",
         [] {
             SpielFeld* b = opening();
             b->getMeineFiguren()[1][KOENIG].setGeschlagen(true);
             return b;
         },
         2, 1000000, true},
        {"black cannot move, depth 2", [] { return blockedBlack(); }, 2, -8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SpielFeld> start(opening());
        KiController ki(start.get(), 1);
        auto father = std::make_unique<DumbNode>(0, opening(), 1, true, true, &ki, nullptr, 0);
        father->buildchildren(false);

        DumbNode* leaf = new DumbNode(0, c.board(), c.level, false, false, &ki, father.get(), 7);
        ki.allocatednodes++;
        leaf->buildchildren(false);
        EXPECT_EQ(leaf->numchildren > 0, c.hasMoves);
        const long pushed = ki.totalnodes;
        const size_t stack = ki.tasklist.size();
        const int alive = ki.allocatednodes;

        leaf->expand();  // destroys the leaf

        EXPECT_EQ(ki.totalnodes, pushed);
        EXPECT_EQ(ki.tasklist.size(), stack);
        EXPECT_EQ(ki.allocatednodes, alive - 1);
        EXPECT_EQ(father->receivedchildren, 1);
        EXPECT_EQ(father->bestmove[4], c.value);
        EXPECT_EQ(storedMove(*father), moveOf(*father, 7));
    }
}

TEST(DumbNodeExpand, InnerNodePushesOneChildPerMoveLastMoveOnTop) {
    std::unique_ptr<SpielFeld> start(opening());
    KiController ki(start.get(), 2);
    ki.think(2.0f);  // exactly one unit: the root's expansion
    DumbNode* root = ki.rootNode;
    ASSERT_EQ(root->numchildren, 34);
    ASSERT_EQ(ki.tasklist.size(), 34u);
    EXPECT_EQ(ki.totalnodes, 34);
    EXPECT_EQ(ki.allocatednodes, 35);
    for (int p = 0; p < 34; ++p) {
        SCOPED_TRACE(p);
        const DumbNode* child = ki.tasklist[p];
        EXPECT_TRUE(ki.tasklist_valid[p]);
        EXPECT_EQ(child->father, root);
        EXPECT_EQ(child->myID, p);
        EXPECT_FALSE(child->root);
        EXPECT_FALSE(child->isMax);
        EXPECT_EQ(child->this_level, 1);
        EXPECT_EQ(child->this_player, 0);
        // The child's board is the root's after move p, Black to move.
        const Move m = moveOf(*root, p);
        SpielFeld* board = child->condition;
        EXPECT_EQ(board->istdran, 1);
        EXPECT_TRUE(board->mySpielData[m.vonX][m.vonY].istLeer());
        const SpielFigur* moved = board->mySpielData[m.nachX][m.nachY].getSpielFigur();
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->getID(),
                  root->condition->mySpielData[m.vonX][m.vonY].getSpielFigur()->getID());
        EXPECT_EQ(child->numchildren, static_cast<int>(perft(board, 1)));
    }
}

// A move list entry off the board cannot come from a real position; the node says so and
// builds the child without touching squares that do not exist.
TEST(DumbNodeExpand, MoveOffTheBoardIsReportedAndNotPlayed) {
    std::unique_ptr<SpielFeld> start(opening());
    KiController ki(start.get(), 1);
    DumbNode* node = new DumbNode(0, opening(), 1, false, true, &ki, nullptr, 3);
    node->buildchildren(false);
    node->v_start_x[0] = 20;

    testing::internal::CaptureStdout();
    node->expand();
    const std::string out = testing::internal::GetCapturedStdout();
    // start, target, numchildren 34, root 0, myID 3, value 0, level 1, without separators
    EXPECT_EQ(out, "this should not be20" + std::to_string(node->v_start_y[0]) +
                       std::to_string(node->v_stop_x[0]) + std::to_string(node->v_stop_y[0]) +
                       "34030" + "1");
    ASSERT_EQ(ki.tasklist.size(), 1u + 34u);
    const DumbNode* untouched = ki.tasklist[1];
    EXPECT_EQ(untouched->myID, 0);
    EXPECT_EQ(untouched->condition->istdran, 0);  // no move was made

    ki.killchildren(node);
    delete node;
}

TEST(DumbNodePropose, StrictlyBetterReportsWinAndTheFirstAlways) {
    struct Case {
        const char* name;
        bool maximize;
        std::vector<int> reports;  // by child index 0, 1, 2, ...
        int index;
        int value;
    };
    const Case cases[] = {
        {"max takes the greatest", true, {3, 7, 5}, 1, 7},
        {"min takes the least", false, {3, 7, 5}, 0, 3},
        {"max takes a first report of a lost king", true, {-1000000}, 0, -1000000},
        {"min takes a first report of a won king", false, {1000000}, 0, 1000000},
        {"max: later worse reports change nothing", true, {9, -1, 8, 2}, 0, 9},
        {"min: the last report can win", false, {4, 6, 5, -2}, 3, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DumbNode node(0, loneKings(), 1, true, c.maximize, nullptr, nullptr, 0);
        node.buildchildren(false);
        for (size_t i = 0; i < c.reports.size(); ++i) node.propose(int(i), c.reports[i]);
        EXPECT_EQ(node.bestmove[4], c.value);
        EXPECT_EQ(storedMove(node), moveOf(node, c.index));
        EXPECT_EQ(node.receivedchildren, int(c.reports.size()));
        EXPECT_FALSE(node.determined_value);
    }
}

// Reports 5, 5, 5: the first is kept unless a tie draw hits 0 modulo the number of
// children; each tie takes one draw of its own.
TEST(DumbNodePropose, TiesAreDecidedByOneDrawEach) {
    int kept = 0, replaced = 0;
    for (bool maximize : {true, false}) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            DumbNode node(1, loneKings(), 1, true, maximize, nullptr, nullptr, 0);
            node.buildchildren(false);
            ASSERT_EQ(node.numchildren, 8);
            srand(seed);
            int expected = 0;
            if (rand() % 8 == 0) expected = 1;
            if (rand() % 8 == 0) expected = 2;
            (expected == 0 ? kept : replaced)++;

            srand(seed);
            for (int i = 0; i < 3; ++i) node.propose(i, 5);
            EXPECT_EQ(storedMove(node), moveOf(node, expected)) << "seed " << seed;
            EXPECT_EQ(node.bestmove[4], 5);
        }
    }
    // The seeds must exercise both outcomes, or the comparison above proves little.
    EXPECT_GT(kept, 0);
    EXPECT_GT(replaced, 0);
}

// A node N with three children waiting on the stack gets its first report; its father F
// holds 3. N is cut when its value reaches F's from F's side, ties included: its waiting
// children are destroyed and it reports at once. The root is never cut.
TEST(DumbNodePropose, CutOffKillsTheWaitingChildrenAndReportsAtOnce) {
    struct Case {
        const char* name;
        bool maximize;  // N's kind; F is the other kind
        bool isRoot;    // N without a father
        int report;
        bool cut;
    };
    const Case cases[] = {
        {"max ties the min father", true, false, 3, true},
        {"max passes the min father", true, false, 4, true},
        {"max stays below the min father", true, false, 2, false},
        {"min ties the max father", false, false, 3, true},
        {"min falls below the max father", false, false, 2, true},
        {"min stays above the max father", false, false, 4, false},
        {"root with a decisive report", true, true, 1000000, false},
        {"root min with a decisive report", false, true, -1000000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SpielFeld> start(opening());
        KiController ki(start.get(), 1);  // its root entry stays at the bottom of the stack

        std::unique_ptr<DumbNode> father;
        if (!c.isRoot) {
            father =
                std::make_unique<DumbNode>(0, opening(), 2, true, !c.maximize, &ki, nullptr, 0);
            father->buildchildren(false);
            father->bestmove[4] = 3;
        }
        DumbNode* node = new DumbNode(0, opening(), 1, c.isRoot, c.maximize, &ki, father.get(), 5);
        ki.allocatednodes++;
        node->buildchildren(false);
        for (int id = 30; id <= 32; ++id) {
            ki.addjob(new DumbNode(0, opening(), 0, false, !c.maximize, &ki, node, id));
            ki.allocatednodes++;
        }
        const int alive = ki.allocatednodes;
        ASSERT_EQ(ki.tasklist.size(), 4u);

        // A tie from a cut child is only a bound: it must not win the father's move even
        // when the draw would let an equal report in.
        srand(seedWhoseFirstDrawHits(34));
        node->propose(33, c.report);  // child 33 was expanded first and reports first

        EXPECT_EQ(node->bestmove[4], c.report);
        EXPECT_EQ(storedMove(*node), moveOf(*node, 33));
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(ki.tasklist_valid[i], !c.cut) << i;
        EXPECT_TRUE(ki.tasklist_valid[0]);
        EXPECT_EQ(ki.deletednodes, c.cut ? 3 : 0);
        EXPECT_EQ(ki.numberofkillevents, ki.deletednodes);
        EXPECT_EQ(ki.allocatednodes, alive - (c.cut ? 3 : 0));
        EXPECT_EQ(node->determined_value, c.cut);
        EXPECT_EQ(node->receivedchildren, c.cut ? node->numchildren : 1);
        if (father) {
            EXPECT_EQ(father->receivedchildren, c.cut ? 1 : 0);
            EXPECT_EQ(father->bestmove[4], 3);
            EXPECT_EQ(storedMove(*father), (Move{222, 222, 222, 222}));
        }

        if (c.cut) {
            ASSERT_EQ(ki.garbage.size(), 1u);
            EXPECT_EQ(ki.garbage.back(), node);  // the controller releases it
            // The killed entries still cost one unit each, and nothing is expanded: three
            // units take them off and leave the controller's root untouched.
            ki.think(4.0f);
            EXPECT_EQ(ki.tasklist.size(), 1u);
            EXPECT_EQ(ki.totalnodes, 3);
            EXPECT_EQ(ki.rootNode->receivedchildren, 0);
            EXPECT_TRUE(ki.hasjobs);
        } else {
            EXPECT_TRUE(ki.garbage.empty());
            ki.killchildren(node);
            delete node;
            ki.allocatednodes--;
        }
    }
}
