// The move animator: gliding across the seams, the knight's arc, the end test, and its
// idle behaviour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Animate.h"
#include "SpielFeld.h"

namespace {

// Returns a reference to the board's own piece, so a test can watch its drawn position change from
// tick to tick. The id also picks the slot in getMeineFiguren(), and only the pawn's double step
// passes virgin as true.
SpielFigur& place(SpielFeld& b, int player, int id, int typ, int x, int y, bool virgin = false) {
    return b.placePiece(player, id, typ, x, y, virgin);
}

// Swallows what bewegen prints and hands back its result. In these tests a move by player 0 gives
// 1 and a move by player 1 gives 0.
int quietMove(SpielFeld& b, int vx, int vy, int nx, int ny) {
    testing::internal::CaptureStdout();
    const int r = b.bewegen(vx, vy, nx, ny);
    testing::internal::GetCapturedStdout();
    return r;
}

struct Frame {
    float x, y, h;
};

// Ticks until the animation ends (at most `limit` ticks) and records every drawn position.
std::vector<Frame> runToEnd(SpielFeld& b, const SpielFigur& f, float amount, int limit = 1000) {
    std::vector<Frame> frames;
    // The limit keeps an animation that never ends from hanging the test; callers then fail on the
    // piece's position or on the running flag.
    while (b.myAni->running && static_cast<int>(frames.size()) < limit) {
        b.tick(amount);
        // Recorded after the tick, so the starting square is missing from the list and the last
        // entry is the resting position.
        frames.push_back({f.fposX, f.fposY, f.fposH});
    }
    return frames;
}

TEST(Animate, KnightJumpsInAnArcThatEndsOnTheBoard) {
    SpielFeld b;
    b.showAnimations(true);
    SpielFigur& knight = place(b, 0, SPRINGER1, 2, 4, 2);
    ASSERT_EQ(quietMove(b, 4, 2, 6, 3), 1);
    // Starting a move draws nothing ahead: until the first tick the piece still stands on its
    // origin.
    EXPECT_EQ(knight.fposH, 0.0f);
    EXPECT_EQ(knight.fposX, 4.0f);
    EXPECT_EQ(b.myAni->deltaX, 2);
    EXPECT_EQ(b.myAni->deltaY, 1);

    // Five tenths of the jump's length: t = 0.5, the top of the arc. (One call covering
    // half the jump would end it at once: what is left is then no more than one call's
    // movement.)
    const float tenth = 0.1f * std::sqrt(5.0f);
    for (int i = 0; i < 5; ++i) b.tick(tenth);
    // Progress is a fraction of the path, not a distance: each call adds 0.1 * sqrt(5) / sqrt(5) =
    // 0.1.
    EXPECT_NEAR(b.myAni->accummulatedticks, 0.5f, 1e-5f);
    EXPECT_NEAR(knight.fposH, 2.125f, 1e-4f);
    // Halfway along the straight line: 4 + 0.5 * 2 = 5 and 2 + 0.5 * 1 = 2.5.
    EXPECT_NEAR(knight.fposX, 5.0f, 1e-4f);
    EXPECT_NEAR(knight.fposY, 2.5f, 1e-4f);
    EXPECT_TRUE(b.myAni->running);

    runToEnd(b, knight, tenth);
    EXPECT_FALSE(b.myAni->running);
    // Compared exactly, because the end must be the square itself and not an interpolated value
    // close to it.
    EXPECT_EQ(knight.fposH, 0.0f);
    EXPECT_EQ(knight.fposX, 6.0f);
    EXPECT_EQ(knight.fposY, 3.0f);
}

TEST(Animate, KnightHeightStaysOnTheParabola) {
    SpielFeld b;
    b.showAnimations(true);
    SpielFigur& knight = place(b, 1, SPRINGER2, 2, 15, 7);
    // The piece belongs to player 1, so the turn is handed over before the move.
    b.istdran = 1;
    // Column 15 to 0 is one step over the seam and row 7 to 1 is two (7, 0, 1), which makes a
    // knight's move.
    ASSERT_EQ(quietMove(b, 15, 7, 0, 1), 0);  // across both seams
    float highest = 0;
    for (const Frame& f : runToEnd(b, knight, 0.05f)) {
        EXPECT_GE(f.h, 0.0f);
        highest = std::max(highest, f.h);
    }
    // A tick of 0.05 advances t by about 0.022, so some frame lies within about 0.011 of the top.
    // On a parabola that costs roughly 0.001 in height, well inside the tolerance.
    EXPECT_NEAR(highest, 2.125f, 0.01f);
    EXPECT_EQ(knight.fposH, 0.0f);
    EXPECT_EQ(knight.fposX, 0.0f);
    EXPECT_EQ(knight.fposY, 1.0f);
}

TEST(Animate, PathLengthSetsTheNumberOfFrames) {
    struct Case {
        const char* what;
        int typ;
        bool virgin;
        int vx, vy, nx, ny;
        double frames;  // at 20 frames per second, 2 squares per second
    };
    // Frames are path length divided by 0.1 squares per tick: eight squares give 80, the diagonal
    // 4 * sqrt(2) / 0.1, about 56.6.
    const Case cases[] = {
        {"pawn, one square", 1, false, 5, 2, 6, 2, 10},
        {"pawn, double step", 1, true, 5, 2, 7, 2, 20},
        {"rook, eight squares", 3, false, 0, 3, 8, 3, 80},
        {"bishop, four diagonal squares", 4, false, 0, 0, 4, 4, 40 * std::sqrt(2.0)},
        {"knight", 2, false, 4, 2, 6, 3, 10 * std::sqrt(5.0)},
    };
    for (const Case& c : cases) {
        SpielFeld b;
        b.showAnimations(true);
        // The slot is DAME in every case; only the typ argument varies the piece.
        SpielFigur& f = place(b, 0, DAME, c.typ, c.vx, c.vy, c.virgin);
        ASSERT_EQ(quietMove(b, c.vx, c.vy, c.nx, c.ny), 1) << c.what;
        const std::vector<Frame> frames = runToEnd(b, f, 0.1f);
        // One frame of slack covers lengths that are no multiple of 0.1 and rounding in the summed
        // steps.
        EXPECT_NEAR(static_cast<double>(frames.size()), c.frames, 1.0) << c.what;
        EXPECT_EQ(f.fposX, static_cast<float>(c.nx)) << c.what;
        EXPECT_EQ(f.fposY, static_cast<float>(c.ny)) << c.what;
        // Every frame before the last moves the piece forward by the same distance.
        for (size_t i = 1; i + 1 < frames.size(); ++i) {
            // The last frame is left out because it lands on the target and may be a shorter step.
            // Height is ignored, so the knight's speed is measured along the board.
            const float dx = frames[i].x - frames[i - 1].x;
            const float dy = frames[i].y - frames[i - 1].y;
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 0.1f, 1e-3f) << c.what << " frame " << i;
        }
    }
}

TEST(Animate, CrossingTheSeamJumpsAcrossTheEdgeNotAcrossTheBoard) {
    struct Case {
        const char* what;
        int vx, vy, nx, ny;
        bool horizontal;
        float lowStart, highEnd;  // the target side's values lie in [-0.5, target]
        float edge;               // 15.5 or 7.5
    };
    // Both moves are three squares over the seam, such as 14, 15, 0, 1, against 13 columns the
    // other way.
    const Case cases[] = {
        {"columns 14 to 1", 14, 0, 1, 0, true, 14.0f, 1.0f, 15.5f},
        {"rows 6 to 1", 0, 6, 0, 1, false, 6.0f, 1.0f, 7.5f},
    };
    for (const Case& c : cases) {
        SpielFeld b;
        b.showAnimations(true);
        SpielFigur& rook = place(b, 0, TURM1, 3, c.vx, c.vy);
        ASSERT_EQ(quietMove(b, c.vx, c.vy, c.nx, c.ny), 1) << c.what;
        bool nearEdge = false, pastEdge = false;
        for (const Frame& f : runToEnd(b, rook, 0.1f)) {
            const float v = c.horizontal ? f.x : f.y;
            const float other = c.horizontal ? f.y : f.x;
            // The coordinate across the direction of travel must not drift at all.
            EXPECT_EQ(other, c.horizontal ? static_cast<float>(c.vy) : static_cast<float>(c.vx));
            const bool originSide = v >= c.lowStart && v <= c.edge;
            const bool targetSide = v >= -0.5f && v <= c.highEnd;
            // For the column case the allowed ranges are [14, 15.5] and [-0.5, 1]; a value such as
            // 7 would mean the rook slid back over the whole board.
            EXPECT_TRUE(originSide || targetSide) << c.what << ": drawn at " << v;
            // Steps of 0.1 cannot skip a band 0.15 wide, so some frame must fall in each. Without
            // these two flags, a direct jump from 14 to 1 would pass the range check.
            nearEdge |= v > c.edge - 0.15f;
            pastEdge |= v < -0.35f;
        }
        EXPECT_TRUE(nearEdge) << c.what;
        EXPECT_TRUE(pastEdge) << c.what;
        EXPECT_EQ(rook.fposX, static_cast<float>(c.nx)) << c.what;
        EXPECT_EQ(rook.fposY, static_cast<float>(c.ny)) << c.what;
    }
}

TEST(Animate, ANewMoveFinishesTheRunningOne) {
    SpielFeld b;
    b.showAnimations(true);
    SpielFigur& white = place(b, 0, TURM1, 3, 0, 0);
    SpielFigur& black = place(b, 1, TURM1, 3, 8, 5);
    ASSERT_EQ(quietMove(b, 0, 0, 0, 3), 1);
    b.tick(0.1f);
    ASSERT_TRUE(b.myAni->running);
    ASSERT_GT(white.fposY, 0.0f);
    ASSERT_LT(white.fposY, 3.0f);

    // Black moves while White's rook is still between squares; starting the new animation has to
    // set that rook down on row 3 first.
    ASSERT_EQ(quietMove(b, 8, 5, 8, 1), 0);
    EXPECT_EQ(white.fposX, 0.0f);
    EXPECT_EQ(white.fposY, 3.0f);
    EXPECT_EQ(white.fposH, 0.0f);
    EXPECT_EQ(b.myAni->aktuelleFigur, &black);
    EXPECT_EQ(b.myAni->startX, 8);
    EXPECT_EQ(b.myAni->startY, 5);
    EXPECT_EQ(black.fposY, 5.0f);
    EXPECT_TRUE(b.myAni->running);
}

TEST(Animate, FinishMovePutsThePieceOnItsSquare) {
    SpielFeld b;
    b.showAnimations(true);
    SpielFigur& knight = place(b, 0, SPRINGER1, 2, 4, 2);
    ASSERT_EQ(quietMove(b, 4, 2, 6, 3), 1);
    // About 0.5 / 2.236 = 0.22 of the jump, so the knight is in the air when it is finished early.
    b.tick(0.5f);
    ASSERT_GT(knight.fposH, 0.0f);
    b.myAni->finishMove();
    EXPECT_FALSE(b.myAni->running);
    EXPECT_EQ(knight.fposX, 6.0f);
    EXPECT_EQ(knight.fposY, 3.0f);
    EXPECT_EQ(knight.fposH, 0.0f);
    // The start square has moved on to the target as well.
    EXPECT_EQ(b.myAni->startX, 6);
    EXPECT_EQ(b.myAni->startY, 3);
}

TEST(Animate, IdleTicksChangeNothing) {
    SpielFeld b;
    b.showAnimations(true);
    place(b, 0, TURM1, 3, 0, 0);
    SpielFigur& knight = place(b, 1, SPRINGER1, 2, 9, 4);
    // Never animated, then after an animation has ended.
    for (int round = 0; round < 2; ++round) {
        std::vector<Frame> before;
        for (int p = 0; p < MAX_SPIELER; ++p)
            for (int i = 0; i < ANZ_FIGUREN; ++i) {
                // Covers every slot, including those never placed, so a stray write to another
                // piece shows up.
                const SpielFigur& f = b.getMeineFiguren()[p][i];
                before.push_back({f.fposX, f.fposY, f.fposH});
            }
        b.tick(1.0f);
        b.myAni->finishMove();
        // k walks the flat list in the same player and slot order in which it was filled.
        size_t k = 0;
        for (int p = 0; p < MAX_SPIELER; ++p)
            for (int i = 0; i < ANZ_FIGUREN; ++i, ++k) {
                const SpielFigur& f = b.getMeineFiguren()[p][i];
                EXPECT_EQ(f.fposX, before[k].x);
                EXPECT_EQ(f.fposY, before[k].y);
                EXPECT_EQ(f.fposH, before[k].h);
            }
        // Only the first round plays a move; the second then checks the animator with a finished
        // move still behind it.
        if (round == 0) {
            ASSERT_EQ(quietMove(b, 0, 0, 0, 2), 1);
            runToEnd(b, b.getMeineFiguren()[0][TURM1], 0.1f);
            ASSERT_FALSE(b.myAni->running);
        }
    }
    EXPECT_EQ(knight.fposX, 9.0f);
}

}  // namespace
