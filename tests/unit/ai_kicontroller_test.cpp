// The search controller: budget arithmetic, complete searches checked against a plain
// minimax, captures and king captures, cut-offs, positions without a move, and searches
// abandoned half-way, which must release every node.
#include "kicontroller.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DumbNode.h"
#include "SpielFeld.h"
#include "perft.h"
#include "../ai/search_positions.h"

using namespace aitest;

namespace {

struct Stats {
    int kills = -1, allocated = -1;
    long total = -1, deleted = -1;
    std::string line;
};

// Destroys the controller and reads the statistics line it prints.
Stats destroy(std::unique_ptr<KiController>& ki) {
    testing::internal::CaptureStdout();
    ki.reset();
    Stats s;
    s.line = testing::internal::GetCapturedStdout();
    std::sscanf(s.line.c_str(),
                "numberofkillevents %d allocatednodes: %d totalnodes %ld deletednodes %ld",
                &s.kills, &s.allocated, &s.total, &s.deleted);
    return s;
}

// Stack entries taken off so far: every push but the ones still waiting.
long unitsSpent(const KiController& ki) {
    return 1 + ki.totalnodes - static_cast<long>(ki.tasklist.size());
}

// Runs the search to its end one unit per call; returns the units spent since it began,
// or -1 if it has not finished within `limit` calls.
long runToEnd(KiController& ki, long limit = 10000000) {
    for (long calls = 0; ki.hasjobs && calls < limit; ++calls) ki.think(1.0f);
    return ki.hasjobs ? -1 : unitsSpent(ki);
}

Move chosen(const KiController& ki) {
    return {ki.returnvalue[0], ki.returnvalue[1], ki.returnvalue[2], ki.returnvalue[3]};
}

// Positions with captures on offer. "q" is the side to move's queen at (4, 4), able to
// take the enemy queen (worth 9), a rook (6) or a pawn (1).
SpielFeld* queenTakes(int side) {
    const int o = 1 - side;
    return boardWith({{side, KOENIG, KOENIG_T, 0, 0},
                      {side, DAME, DAME_T, 4, 4},
                      {o, KOENIG, KOENIG_T, 10, 1},
                      {o, DAME, DAME_T, 4, 6},
                      {o, TURM1, TURM_T, 7, 4},
                      {o, BAUER8, BAUER_R, 6, 6}},
                     side);
}

// The side to move can take the queen with its queen and the king with its knight.
SpielFeld* knightTakesKing(int side) {
    const int o = 1 - side;
    return boardWith({{side, KOENIG, KOENIG_T, 0, 0},
                      {side, DAME, DAME_T, 4, 4},
                      {side, SPRINGER2, SPRINGER_T, 12, 2},
                      {o, KOENIG, KOENIG_T, 14, 1},
                      {o, DAME, DAME_T, 4, 6},
                      {o, TURM1, TURM_T, 7, 4}},
                     side);
}

// White's last piece in the move order, a pawn, takes the king with the very last move
// generated, which the search expands first.
SpielFeld* lastMoveTakesKing() {
    return boardWith({{0, KOENIG, KOENIG_T, 0, 0},
                      {0, BAUER8, BAUER_R, 3, 3},
                      {1, KOENIG, KOENIG_T, 4, 4},
                      {1, DAME, DAME_T, 9, 1}},
                     0);
}

// The two kings stand side by side; whoever moves takes the other.
SpielFeld* kingsTouch(int side) {
    return boardWith({{0, KOENIG, KOENIG_T, 0, 0},
                      {1, KOENIG, KOENIG_T, 1, 1},
                      {0, TURM1, TURM_T, 6, 6},
                      {1, TURM1, TURM_T, 9, 2}},
                     side);
}

}  // namespace

TEST(KiBudget, WholeUnitsAreSpentAndTheRestCarriedOver) {
    struct Case {
        const char* name;
        int depth;
        std::vector<float> amounts;
        std::vector<long> spent;  // units spent so far, after each call
        std::vector<float> left;  // budget carried over, after each call
    };
    const Case cases[] = {
        {"three halves", 1, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, {0.5f, 1.0f, 0.5f}},
        {"frames of 15", 2, {15, 15, 15}, {14, 29, 44}, {1, 1, 1}},
        {"single units", 2, {1, 1, 1, 2.5f}, {0, 1, 2, 5}, {1, 1, 1, 0.5f}},
        {"one large slice", 3, {100.25f}, {100}, {0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SpielFeld> board(opening());
        auto ki = std::make_unique<KiController>(board.get(), c.depth);
        EXPECT_EQ(unitsSpent(*ki), 0);
        EXPECT_EQ(ki->accumulatedCPU, 0.0f);
        for (size_t i = 0; i < c.amounts.size(); ++i) {
            ki->think(c.amounts[i]);
            EXPECT_EQ(unitsSpent(*ki), c.spent[i]) << "after call " << i + 1;
            EXPECT_FLOAT_EQ(ki->accumulatedCPU, c.left[i]) << "after call " << i + 1;
            EXPECT_TRUE(ki->hasjobs);
        }
        EXPECT_EQ(destroy(ki).allocated, 0);
    }
}

TEST(KiBudget, FinishedSearchOnlyConsumesBudget) {
    std::unique_ptr<SpielFeld> board(opening());
    auto ki = std::make_unique<KiController>(board.get(), 1);
    ASSERT_GT(runToEnd(*ki), 0);
    const Move move = chosen(*ki);
    const long pushed = ki->totalnodes;
    ki->think(50.0f);
    EXPECT_FALSE(ki->hasjobs);
    EXPECT_EQ(ki->totalnodes, pushed);
    EXPECT_EQ(chosen(*ki), move);
    EXPECT_FLOAT_EQ(ki->accumulatedCPU, 1.0f);
}

// The root's expansion, then one unit per leaf.
TEST(KiSearch, DepthOneFromTheOpeningTakesOneUnitPerMovePlusOne) {
    std::unique_ptr<SpielFeld> board(opening());
    SpielFeld& game = *board;
    const int n = static_cast<int>(perft(&game, 1));
    ASSERT_GT(n, 0);
    auto ki = std::make_unique<KiController>(&game, 1);
    ki->think(2.0f);
    EXPECT_EQ(ki->tasklist.size(), size_t(n));  // the first unit pushed n leaves
    long units = 1;
    while (ki->hasjobs && units < n + 10) {
        ki->think(1.0f);
        ++units;
    }
    EXPECT_EQ(units, n + 1);
    EXPECT_FALSE(ki->hasjobs);
    EXPECT_TRUE(isMarked(&game, chosen(*ki)));
    EXPECT_EQ(ki->returnvalue[4], 0);  // nothing can be captured in one move

    const Stats s = destroy(ki);
    EXPECT_EQ(s.line, "numberofkillevents 0 allocatednodes: 0 totalnodes " + std::to_string(n) +
                          " deletednodes 0\n");
}

// The cut-off rule compares with the direct father only, yet loses nothing: the root's
// value is the full minimax value, and the move it picks has that value, whatever the
// tie-breaks decide.
TEST(KiSearch, ValueAndMoveAgreeWithPlainMinimax) {
    struct Case {
        std::string name;
        SpielFeld* board;
        int depth;
        int seeds;
    };
    std::vector<Case> cases = {
        {"opening", opening(), 1, 3}, {"opening", opening(), 2, 5}, {"opening", opening(), 3, 2}};
    for (const Line& line : middleGames())
        cases.push_back({line.name, play(line), 2, line.name == std::string("middle-8") ? 12 : 3});
    cases.push_back({"middle-16", play(middleGames()[2]), 3, 1});
    cases.push_back({"black cannot move, White to move", blockedBlack(0), 3, 2});

    for (Case& c : cases) {
        SCOPED_TRACE(c.name + " depth " + std::to_string(c.depth));
        std::unique_ptr<SpielFeld> board(c.board);
        ASSERT_NE(board, nullptr);
        const int player = board->istdran;
        const int exact = minimax(board.get(), c.depth, true, player);
        for (int seed = 1; seed <= c.seeds; ++seed) {
            auto ki = std::make_unique<KiController>(board.get(), c.depth);
            srand(seed);
            ASSERT_GT(runToEnd(*ki), 0);
            EXPECT_EQ(ki->returnvalue[4], exact) << "seed " << seed;
            const Move m = chosen(*ki);
            ASSERT_TRUE(isMarked(board.get(), m)) << "seed " << seed;
            std::unique_ptr<SpielFeld> next(after(board.get(), m));
            EXPECT_EQ(minimax(next.get(), c.depth - 1, false, player), exact)
                << "seed " << seed << ": move " << m.vonX << "," << m.vonY << "-" << m.nachX << ","
                << m.nachY;
            const Stats s = destroy(ki);
            EXPECT_EQ(s.allocated, 0);
            EXPECT_EQ(s.kills, s.deleted);
        }
    }
}

TEST(KiSearch, DepthOneTakesTheMostValuablePiece) {
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "White to move" : "Black to move");
        std::unique_ptr<SpielFeld> board(queenTakes(side));
        auto ki = std::make_unique<KiController>(board.get(), 1);
        ASSERT_GT(runToEnd(*ki), 0);
        EXPECT_EQ(chosen(*ki), (Move{4, 4, 4, 6}));
        // rook and pawn still down: 9 - 6 - 1
        EXPECT_EQ(ki->returnvalue[4], 2);
    }
}

TEST(KiSearch, KingCaptureIsFoundWheneverAvailable) {
    struct Case {
        const char* name;
        SpielFeld* (*board)();
        Move capture;
    };
    const Case cases[] = {
        {"knight, White", [] { return knightTakesKing(0); }, {12, 2, 14, 1}},
        {"knight, Black", [] { return knightTakesKing(1); }, {12, 2, 14, 1}},
        {"pawn with the last move", lastMoveTakesKing, {3, 3, 4, 4}},
        {"king, White", [] { return kingsTouch(0); }, {0, 0, 1, 1}},
        {"king, Black", [] { return kingsTouch(1); }, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int depth = 1; depth <= 3; ++depth) {
            SCOPED_TRACE(std::string(c.name) + " depth " + std::to_string(depth));
            std::unique_ptr<SpielFeld> board(c.board());
            auto ki = std::make_unique<KiController>(board.get(), depth);
            ASSERT_GT(runToEnd(*ki), 0);
            EXPECT_EQ(chosen(*ki), c.capture);
            EXPECT_GT(ki->returnvalue[4], 999856);
            EXPECT_EQ(destroy(ki).allocated, 0);
        }
    }
}

// The first child to report brings the best value there is; a node with a father would be
// cut off by far less, but the root has to hear every child.
TEST(KiSearch, RootIsNeverCutOff) {
    std::unique_ptr<SpielFeld> board(lastMoveTakesKing());
    auto ki = std::make_unique<KiController>(board.get(), 1);
    const int n = ki->rootNode->numchildren;
    ki->think(2.0f);  // one unit: the root's expansion
    ki->think(1.0f);  // one unit: the last move, expanded first, has taken the king
    EXPECT_GT(ki->rootNode->bestmove[4], 999856);
    EXPECT_EQ(ki->rootNode->receivedchildren, 1);
    EXPECT_EQ(ki->tasklist.size(), size_t(n - 1));
    for (bool valid : ki->tasklist_valid) EXPECT_TRUE(valid);

    EXPECT_EQ(runToEnd(*ki), n + 1);
    EXPECT_EQ(ki->rootNode->receivedchildren, n);
    const Stats s = destroy(ki);
    EXPECT_EQ(s.total, n);
    EXPECT_EQ(s.deleted, 0);
    EXPECT_EQ(s.kills, 0);
    EXPECT_EQ(s.allocated, 0);
}

// Cut-offs leave killed entries on the stack; each costs a unit when it comes off, and
// those above the root's last child are simply left when the root finishes.
TEST(KiSearch, CutOffsKillWaitingChildrenAndTheCountsAgree) {
    struct Case {
        const char* name;
        SpielFeld* (*board)();
        int depth;
    };
    const Case cases[] = {
        {"opening", opening, 2},
        {"opening", opening, 3},
        {"middle-8", [] { return play(middleGames()[0]); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " depth " + std::to_string(c.depth));
        std::unique_ptr<SpielFeld> board(c.board());
        auto ki = std::make_unique<KiController>(board.get(), c.depth);
        const long units = runToEnd(*ki);
        ASSERT_GT(units, 0);
        for (bool valid : ki->tasklist_valid) EXPECT_FALSE(valid);
        EXPECT_EQ(units + static_cast<long>(ki->tasklist.size()), 1 + ki->totalnodes);
        EXPECT_GT(ki->deletednodes, 0);
        const long total = ki->totalnodes, deleted = ki->deletednodes;
        const Stats s = destroy(ki);
        EXPECT_EQ(s.kills, deleted);
        EXPECT_EQ(s.deleted, deleted);
        EXPECT_EQ(s.total, total);
        EXPECT_EQ(s.allocated, 0);
    }
}

// A side without a move inside the tree reports its material, so the search ends (checked
// against minimax above). At the root there is no move to hand back: the search keeps
// waiting, every unit a no-op, and still releases everything.
TEST(KiSearch, RootWithoutAMoveNeverFinishes) {
    for (int depth = 1; depth <= 3; ++depth) {
        SCOPED_TRACE(depth);
        std::unique_ptr<SpielFeld> board(blockedBlack(1));
        auto ki = std::make_unique<KiController>(board.get(), depth);
        EXPECT_EQ(ki->rootNode->numchildren, 0);
        ki->think(100.0f);
        EXPECT_TRUE(ki->hasjobs);
        EXPECT_TRUE(ki->tasklist.empty());
        EXPECT_FALSE(ki->rootNode->determined_value);
        const Stats s = destroy(ki);
        EXPECT_EQ(s.line, "numberofkillevents 0 allocatednodes: 0 totalnodes 0 deletednodes 0\n");
    }
}

// The search holds a board for every node still waiting to be expanded, and for the root,
// which hands the controller its position; an expanded inner node has none left, finished
// or not. Walked at every unit of a level-3 search of a middle game, whose largest searches
// otherwise kept one board for every inner node they had passed through.
TEST(KiSearch, OnlyWaitingNodesAndTheRootHoldBoards) {
    std::unique_ptr<SpielFeld> board(play(middleGames()[0]));
    ASSERT_NE(board, nullptr);
    KiController ki(board.get(), 3);
    ki.think(1.0f);  // a budget of exactly one unit is not spent yet
    long units = 0, innerSeen = 0;
    while (ki.hasjobs) {
        ki.think(1.0f);
        ++units;
        ASSERT_EQ(ki.rootNode->condition, ki.rootSpielFeld);
        ASSERT_NE(ki.rootSpielFeld, nullptr);
        for (size_t i = 0; i < ki.tasklist.size(); ++i) {
            if (!ki.tasklist_valid[i] || ki.tasklist[i] == ki.rootNode) continue;
            ASSERT_NE(ki.tasklist[i]->condition, nullptr) << "unit " << units;
            // Its father and every node above it up to the root are expanded.
            for (DumbNode* up = ki.tasklist[i]->father; up != ki.rootNode; up = up->father) {
                ASSERT_EQ(up->condition, nullptr) << "unit " << units;
                ++innerSeen;
            }
        }
    }
    EXPECT_GT(innerSeen, 0);
    // The finished inner nodes, kept until the controller goes.
    ASSERT_GT(ki.garbage.size(), 0u);
    for (const DumbNode* done : ki.garbage) EXPECT_EQ(done->condition, nullptr);
}

// The game view may drop a search at any point (a new level, a new game). Everything still
// held must go: waiting nodes, expanded nodes still waiting for children, finished ones.
// The sanitizer build and the valgrind run check that nothing leaks.
TEST(AbandonedSearch, ReleasesEveryNodeAtAnyPoint) {
    struct Case {
        const char* name;
        SpielFeld* (*board)();
        int depth;
        int frames;  // think(15) calls before the controller is destroyed
    };
    const Case cases[] = {
        {"opening, never thought", opening, 3, 0},
        {"opening, one frame", opening, 1, 1},
        {"opening, depth 2, three frames", opening, 2, 3},
        {"opening, depth 3, one frame", opening, 3, 1},
        {"opening, depth 3, twenty frames", opening, 3, 20},
        {"middle-8, depth 3, forty frames", [] { return play(middleGames()[0]); }, 3, 40},
        {"middle-24, depth 2, ten frames", [] { return play(middleGames()[4]); }, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SpielFeld> board(c.board());
        auto ki = std::make_unique<KiController>(board.get(), c.depth);
        for (int f = 0; f < c.frames; ++f) ki->think(kiCPUtime);
        EXPECT_TRUE(ki->hasjobs) << "the search should still be running";
        const long total = ki->totalnodes, deleted = ki->deletednodes;
        const Stats s = destroy(ki);
        EXPECT_EQ(s.allocated, 0);
        EXPECT_EQ(s.total, total);
        EXPECT_EQ(s.deleted, deleted);
        EXPECT_EQ(s.kills, s.deleted);
    }
}

// Abandoned right after a cut-off, with killed entries between waiting ones.
TEST(AbandonedSearch, ReleasesAroundKilledEntries) {
    std::unique_ptr<SpielFeld> board(opening());
    auto ki = std::make_unique<KiController>(board.get(), 3);
    long deleted = 0;
    while (ki->hasjobs && deleted == 0) {
        ki->think(2.0f);
        deleted = ki->deletednodes;
    }
    ASSERT_GT(deleted, 0);
    bool waiting = false, killed = false;
    for (bool valid : ki->tasklist_valid) (valid ? waiting : killed) = true;
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(killed);
    EXPECT_EQ(destroy(ki).allocated, 0);
}
