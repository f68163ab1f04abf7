// The game view: the checker texture and its marks, picking squares and pieces by their
// names, moves by clicks, the camera and square controls, the keys, the status lines and
// clocks of a frame, the hand-over to the computer player, and the faults it must not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "NetClient.h"
#include "glextensions.h"
#include "game_view.h"
#include "timing.h"

using testsupport::GameView;
using testsupport::Point;
using Squares = std::vector<std::pair<int, int>>;

namespace {

// The board as key O prints it.
std::string printed() {
    testing::internal::CaptureStdout();
    globalFeld->printfield();
    return testing::internal::GetCapturedStdout();
}

// The square a quad's selection name stands for.
std::pair<int, int> squareOfName(GLint name) {
    const int n = name - TORUS_OFFSET;
    return {(n / 8 + 12) % 16, (n % 8 + 2) % 8};
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The texel that shows square (x, y): column (x + 4) mod 16, band (2 - y) mod 8.
Rgb checkerTexel(const std::vector<unsigned char>& img, int x, int y) {
    const int j = (x + 4) % 16, i = ((2 - y) % 8 + 8) % 8;
    const unsigned char* p = &img[(i * 16 + j) * 4];
    return {p[0], p[1], p[2]};
}

std::vector<unsigned char> readChecker() {
    std::vector<unsigned char> img(16 * 8 * 4);
    glBindTexture(GL_TEXTURE_2D, sphMap);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    return img;
}

std::map<std::string, std::pair<int, int>> queuedTexts() {
    std::map<std::string, std::pair<int, int>> out;
    for (menu_todo* t = todo_list; t != nullptr; t = t->next) out[t->text] = {t->x, t->y};
    return out;
}

// Pixels that differ clearly between two pictures of the same view.
int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3)
        if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) >
            48)
            ++n;
    return n;
}

// A host on 127.0.0.1 and the game's port, played by the test; -1 when the port is taken.
// Like the view's own server it allows address reuse, or the view's bound port would keep
// it out.
int listenOnGamePort() {
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(NET_PORT);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, (sockaddr*)&a, sizeof a) == 0 && listen(listener, 1) == 0) return listener;
    close(listener);
    return -1;
}

}  // namespace

// --- Drawing ---------------------------------------------------------------------------

TEST_F(GameView, TheCheckerShowsTheSquaresAndColoursTheMarksByWhoMayMove) {
    struct Case {
        const char* what;
        int lastPiece;
        int istdran;
        Rgb light, dark;  // marked light and dark squares
    } cases[] = {
        {"White's piece, White to move", 12, 0, {160, 255, 160}, {70, 255, 70}},
        {"Black's piece, White to move", 16 + 8, 0, {255, 160, 160}, {255, 70, 70}},
        {"Black's piece, Black to move", 16 + 8, 1, {160, 255, 160}, {70, 255, 70}},
        {"no piece counts as White's", -1, 0, {160, 255, 160}, {70, 255, 70}},
    };
    const std::set<std::pair<int, int>> marks = {{0, 0}, {15, 7}, {6, 2}, {7, 2}, {3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 8; ++y) bitfield[x][y] = marks.count({x, y}) > 0;
        lastPiece = c.lastPiece;
        board->istdran = c.istdran;
        for (bool valid : {false, true}) {
            view->bitfield_valid = valid;
            view->setCheckTexture();
            const std::vector<unsigned char> img = readChecker();
            for (int x = 0; x < 16; ++x) {
                for (int y = 0; y < 8; ++y) {
                    const bool light = (x + y) % 2 == 1;
                    Rgb want = light ? Rgb{255, 255, 255} : Rgb{70, 70, 70};
                    if (valid && marks.count({x, y})) want = light ? c.light : c.dark;
                    ASSERT_EQ(checkerTexel(img, x, y), want) << x << "," << y;
                }
            }
        }
    }
    board->istdran = 0;
}

TEST_F(GameView, AWindowShrunkToNoHeightKeepsAFiniteProjection) {
    view->reshape(640, 0);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    for (float v : m) EXPECT_TRUE(std::isfinite(v));
    view->display();  // and a frame can still be drawn
    view->reshape(640, 480);
}

// A knight drawn at one place of the ring looks the same whichever side of a seam its
// gliding position lies on, so a jump across the seam does not flicker. (The angles of the
// two sides differ in their last bits, which may move an edge pixel.)
TEST_F(GameView, APieceAcrossTheSeamIsDrawnInTheSamePlace) {
    SpielFigur& knight = board->getMeineFiguren()[0][SPRINGER1];
    auto render = [&](float fx, float fy) {
        knight.fposX = fx;
        knight.fposY = fy;
        knight.fposH = 1.2f;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        view->drawEverything(GL_RENDER);
        std::vector<unsigned char> px(640 * 480 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    // The seam between rows 7 and 0 turned to the top of the tube.
    view->tInnerRotate = 135;
    ASSERT_TRUE(lookAt(3, 7));
    const auto rowSeam = render(3.25f, 7.5f);
    EXPECT_LT(differingPixels(rowSeam, render(3.25f, -0.5f)), 10);
    EXPECT_GT(differingPixels(rowSeam, render(3.25f, 6.5f)), 200);
    view->tInnerRotate = 0;
    ASSERT_TRUE(lookAt(0, 3));
    const auto columnSeam = render(15.5f, 3.25f);
    EXPECT_LT(differingPixels(columnSeam, render(-0.5f, 3.25f)), 10);
    // One square away the picture changes: the knight is really in it.
    EXPECT_GT(differingPixels(columnSeam, render(14.5f, 3.25f)), 200);
}

// --- Picking -----------------------------------------------------------------------------

TEST(NearestHit, TheNearestNamedRecordWinsAndNamelessOrBrokenOnesNever) {
    struct Case {
        const char* what;
        std::vector<GLuint> buffer;
        GLint hits;
        GLint name;
    } cases[] = {
        {"nearest of three", {1, 900, 950, 13, 1, 400, 500, 130, 1, 600, 700, 62}, 3, 130},
        {"equally near: the first", {1, 400, 500, 62, 1, 400, 450, 130}, 2, 62},
        {"a nameless record nearer than all is skipped", {0, 100, 200, 1, 500, 600, 13}, 2, 13},
        {"only nameless records", {0, 100, 200, 0, 50, 60}, 2, -1},
        {"the first of several names", {2, 300, 400, 55, 140}, 1, 55},
        {"an overflowed pass", {1, 100, 200, 62}, -1, -1},
        {"no hits", {}, 0, -1},
        {"a count beyond the buffer", {1, 100, 200, 62}, 5, 62},
        {"a record claiming more names than the buffer holds",
         {1, 300, 400, 62, 9, 1, 2, 3},
         2,
         62},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const GLint got =
            nearestHitName(c.buffer.data(), c.hits, static_cast<int>(c.buffer.size()));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(got, c.name) << c.what;
    }
}

TEST_F(GameView, EverySquareFacingTheCameraIsPickedByItsOwnName) {
    // Without pieces nothing stands in front of a square.
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 16; ++i) board->getMeineFiguren()[p][i].geschlagen = true;
    std::set<std::pair<int, int>> seen;
    for (float rx : {0.f, 90.f, 180.f, 270.f}) {
        for (float ry : {60.f, 115.f, 170.f}) {
            for (float inner : {0.f, 22.f}) {
                view->tRotX = rx;
                view->tRotY = ry;
                view->tInnerRotate = inner;
                for (int x = 0; x < 16; ++x) {
                    for (int y = 0; y < 8; ++y) {
                        double facing;
                        const Point p = aimSquare(x, y, 0, &facing);
                        if (facing < 0.5 || !onScreen(p)) continue;
                        click(p);
                        ASSERT_GE(pickedName, TORUS_OFFSET) << x << "," << y;
                        EXPECT_EQ(squareOfName(pickedName), std::make_pair(x, y))
                            << "camera " << rx << "/" << ry << "/" << inner;
                        seen.insert({x, y});
                    }
                }
            }
        }
    }
    EXPECT_EQ(seen.size(), 128u);
}

TEST_F(GameView, ClickingPiecesSelectsThemAndShowsTheirReachInEitherColour) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    view->madeMove();
    ASSERT_TRUE(lookAt(5, 2));
    click(aimSquare(5, 2, 0.1));
    EXPECT_EQ(pickedName, PIECES_OFFSET + BAUER5);
    EXPECT_EQ(lastPiece, BAUER5);
    EXPECT_TRUE(picked[BAUER5]);
    EXPECT_EQ(marked(), (Squares{{6, 2}, {7, 2}}));

    // An opponent's piece, selected afresh, shows its reach in red.
    view->newGame();
    ASSERT_TRUE(lookAt(13, 2));
    click(aimSquare(13, 2, 0.1));
    EXPECT_EQ(lastPiece, 16 + BAUER5);
    EXPECT_EQ(marked(), (Squares{{14, 2}, {15, 2}}));
    view->setCheckTexture();
    EXPECT_EQ(checkerTexel(readChecker(), 14, 2), (Rgb{255, 70, 70}));
    EXPECT_EQ(checkerTexel(readChecker(), 15, 2), (Rgb{255, 160, 160}));
}

TEST_F(GameView, ASecondClickMovesForTheLocalPlayerAndComposesTheMoveText) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    view->madeMove();
    ASSERT_TRUE(lookAt(6, 2));
    click(aimSquare(5, 2, 0.1));
    const std::string out = click(aimSquare(7, 2, 0));
    EXPECT_NE(out.find("White: 2 5 - 2 7\n"), std::string::npos) << out;
    EXPECT_NE(out.find("to send: 5;2-7;2\n"), std::string::npos) << out;
    EXPECT_STREQ(view->msgtosend, "5;2-7;2");
    EXPECT_EQ(playerTurn, 1);
    EXPECT_EQ(lastPiece, -1);
    EXPECT_FALSE(view->bitfield_valid);
    EXPECT_EQ(board->mySpielData[7][2].getSpielFigur(), &board->getMeineFiguren()[0][BAUER5]);
}

TEST_F(GameView, ARefusedMoveChangesNothingButStillComposesItsText) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    view->madeMove();
    testing::internal::CaptureStdout();
    board->printfield();
    const std::string before = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(lookAt(5, 2));
    click(aimSquare(5, 2, 0.1));
    ASSERT_TRUE(lookAt(7, 0));
    const std::string out = click(aimSquare(7, 0, 0));
    EXPECT_NE(out.find("darf jedoch nicht nach x: 7 y: 0"), std::string::npos) << out;
    EXPECT_STREQ(view->msgtosend, "5;2-7;0");
    EXPECT_EQ(playerTurn, 0);
    EXPECT_TRUE(view->enable_local_input);
    testing::internal::CaptureStdout();
    board->printfield();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), before);
}

TEST_F(GameView, WithTheComputerOrNobodyToMoveClicksOnlySelect) {
    for (playerType kind : {AI, REMOTE, NOTPLAYING}) {
        SCOPED_TRACE(getPlayerType(kind));
        view->newGame();
        view->config_Player1 = kind;
        view->config_Player2 = LOCAL;
        view->enable_local_input = false;
        ASSERT_TRUE(lookAt(6, 2));
        click(aimSquare(5, 2, 0.1));
        EXPECT_EQ(marked(), (Squares{{6, 2}, {7, 2}}));
        const std::string out = click(aimSquare(7, 2, 0));
        EXPECT_EQ(out.find("to send"), std::string::npos) << out;
        EXPECT_EQ(playerTurn, 0);
        EXPECT_TRUE(board->mySpielData[7][2].istLeer());
        delete view->myKI;
        view->myKI = nullptr;
    }
}

// The click that chooses a menu entry closes the menu, and its release then reaches the
// view. It was never meant for the board: without its press the view picks nothing.
TEST_F(GameView, AReleaseWhosePressTheViewDidNotSeePicksNothing) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    view->madeMove();
    ASSERT_TRUE(lookAt(5, 2));
    const Point pawn = aimSquare(5, 2, 0.1);
    testing::internal::CaptureStdout();
    view->mouse(MOUSEBUTTON1, MOUSEUP, int(pawn.x), int(pawn.y));
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("hits"), std::string::npos);
    EXPECT_FALSE(view->bitfield_valid);
    EXPECT_EQ(view->amounttoKI, kiCPUtime);
    click(pawn);
    EXPECT_TRUE(view->bitfield_valid);
}

// --- Camera, squares and keys ---------------------------------------------------------------

TEST_F(GameView, DraggingTurnsAndZoomsTheCameraWithinItsLimits) {
    struct Step {
        int button;  // the button pressed for the drag
        int dx, dy;  // one motion after the anchoring one
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        float rotX, rotY, distance;
    } cases[] = {
        {"left drag turns", {{MOUSEBUTTON1, -40, 20}}, 20, 125, 7.5f},
        {"up past the top stops at 180", {{MOUSEBUTTON1, 0, 400}}, 0, 180, 7.5f},
        {"down past the bottom stops at 45", {{MOUSEBUTTON1, 0, -400}}, 0, 45, 7.5f},
        {"the azimuth wraps below 0", {{MOUSEBUTTON1, 60, 0}}, 330, 115, 7.5f},
        {"and above 360", {{MOUSEBUTTON1, -700, 0}, {MOUSEBUTTON1, -100, 0}}, 40, 115, 7.5f},
        {"right drag zooms", {{MOUSEBUTTON2, 0, 10}}, 0, 115, 6.5f},
        {"zoom stops at 5.5", {{MOUSEBUTTON2, 0, 500}}, 0, 115, 5.5f},
        {"and at 12", {{MOUSEBUTTON2, 0, -500}}, 0, 115, 12},
        {"the middle button does nothing", {{MOUSEBUTTON3, 30, 30}}, 0, 115, 7.5f},
    };
    for (const Case& c : cases) {
        view->keyboard(' ', 0, 0);
        for (const Step& s : c.steps) {
            view->mousePassive(100, 100);  // clears the anchors
            view->mouse(s.button, MOUSEDOWN, 100, 100);
            view->mouseActive(100, 100);  // only anchors
            EXPECT_FLOAT_EQ(view->amounttoKI, kiCPUtime_mousedown);
            view->mouseActive(100 + s.dx, 100 + s.dy);
            testing::internal::CaptureStdout();
            view->mouse(s.button, MOUSEUP, 100 + s.dx, 100 + s.dy);
            // A release after motion never picks.
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
        }
        EXPECT_FLOAT_EQ(view->tRotX, c.rotX) << c.what;
        EXPECT_FLOAT_EQ(view->tRotY, c.rotY) << c.what;
        EXPECT_FLOAT_EQ(view->distance, c.distance) << c.what;
        EXPECT_EQ(view->amounttoKI, kiCPUtime);
        EXPECT_EQ(view->lastButton, MOUSEBUTTON1);
    }
}

TEST_F(GameView, TheWheelAndThePlusAndMinusKeysTurnTheSquares) {
    struct Case {
        const char* what;
        std::vector<int> wheel;  // GLUT buttons 3 and 4
        std::vector<char> keys;
        float inner;
    } cases[] = {
        {"a notch each way", {3, 3, 4}, {}, 5},
        {"below 0 wraps", {4}, {}, 355},
        {"keys by 3", {}, {'+', '+', '-', '+'}, 6},
        {"minus wraps", {}, {'-'}, 357},
    };
    for (const Case& c : cases) {
        view->tInnerRotate = 0;
        for (int b : c.wheel) {
            testing::internal::CaptureStdout();
            view->mouse(b, MOUSEDOWN, 10, 10);
            view->mouse(b, MOUSEUP, 10, 10);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the wheel never picks";
        }
        for (char k : c.keys) view->keyboard(k, 0, 0);
        EXPECT_FLOAT_EQ(view->tInnerRotate, c.inner) << c.what;
    }
}

TEST_F(GameView, SingleKeys) {
    view->distance = 9;
    view->tRotX = 33;
    view->tRotY = 66;
    view->keyboard(' ', 0, 0);
    EXPECT_EQ(view->distance, 7.5f);
    EXPECT_EQ(view->tRotX, 0);
    EXPECT_EQ(view->tRotY, 115);

    testing::internal::CaptureStdout();
    view->keyboard('F', 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "20.000000 fps\n");
    EXPECT_FALSE(view->showFPS);
    view->keyboard('f', 0, 0);
    EXPECT_TRUE(view->showFPS);

    testing::internal::CaptureStdout();
    view->keyboard('d', 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cputime: 15\n");
    EXPECT_TRUE(view->KI_extradebug);
    view->keyboard('d', 0, 0);

    for (char k : {'3', '1', '2'}) view->keyboard(k, 0, 0);
    EXPECT_EQ(view->getKiLevel(), 2);
    EXPECT_EQ(view->myKI, nullptr);  // no search was running, none starts

    testing::internal::CaptureStdout();
    view->keyboard('O', 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("__0__1__2__3"), std::string::npos);

    view->keyboard('k', 0, 0);  // a search for the player to move, whoever that is
    ASSERT_NE(view->myKI, nullptr);
    view->keyboard('3', 0, 0);  // restarts it at the new depth
    ASSERT_NE(view->myKI, nullptr);
    view->newGame();

    // Key i while the remote player is to move plays nothing.
    view->config_Player1 = REMOTE;
    view->storage_bestmove[0] = 5, view->storage_bestmove[1] = 2;
    view->storage_bestmove[2] = 6, view->storage_bestmove[3] = 2;
    view->proposalSerial = view->positionSerial;  // as if a search had found it here
    testing::internal::CaptureStdout();
    view->keyboard('i', 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    view->config_Player1 = LOCAL;
    testing::internal::CaptureStdout();
    view->keyboard('i', 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("to send: 5;2-6;2\n"), std::string::npos);
    EXPECT_EQ(playerTurn, 1);
}

// --- The frame loop -------------------------------------------------------------------------

TEST_F(GameView, AFrameQueuesTheStatusLines) {
    struct Case {
        const char* what;
        playerType white, black;
        int turn;
        double whiteTime;
        bool showFPS;
        std::map<std::string, std::pair<int, int>> lines;  // text -> top-left pixel
    } cases[] = {
        {"before any game",
         NOTPLAYING,
         NOTPLAYING,
         0,
         0,
         true,
         {{"20.00 FPS", {640 - 9 * 16, 0}},
          {"It's white's turn now", {(640 - 21 * 16) / 2, 457}},
          {"0h 00m 00s White (?"
           "?)",
           {0, 0}},
          {"0h 00m 00s Black (?"
           "?)",
           {0, 22}}}},
        {"a long game against the computer",
         LOCAL,
         AI,
         1,
         3725.9,
         false,
         {{"It's black's turn now", {(640 - 21 * 16) / 2, 457}},
          {"1h 02m 05s White (LOCAL)", {0, 0}},
          {"0h 00m 00s Black (AI)", {0, 22}},
          {"AI @ Level 1", {640 - 12 * 16, 0}}}},
        {"Black has lost",
         REMOTE,
         LOCAL,
         -2,
         61,
         true,
         {{"20.00 FPS", {640 - 9 * 16, 0}},
          {"BLACK LOST THE GAME!", {(640 - 20 * 16) / 2, 229}},
          {"0h 01m 01s White (REMOTE)", {0, 0}},
          {"0h 00m 00s Black (LOCAL)", {0, 22}}}},
    };
    for (const Case& c : cases) {
        view->config_Player1 = c.white;
        view->config_Player2 = c.black;
        playerTurn = c.turn;
        whiteTime = c.whiteTime;
        view->showFPS = c.showFPS;
        view->update();
        EXPECT_EQ(queuedTexts(), c.lines) << c.what;
        dropQueuedTexts();
    }
}

TEST_F(GameView, ClocksAndFrameRateAreMeasuredOnEveryEleventhFrame) {
    view->firstRun = true;
    view->frames = 0;
    view->config_Player1 = LOCAL;
    view->config_Player2 = LOCAL;
    for (int i = 0; i < 10; ++i) {
        view->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(view->fps, 20);
    EXPECT_EQ(whiteTime, 0);
    view->update();
    EXPECT_NE(view->fps, 20);
    EXPECT_GT(whiteTime, 0.015);
    EXPECT_EQ(blackTime, 0);
    // Nobody's clock runs for a side that does not play.
    view->config_Player1 = NOTPLAYING;
    const double w = whiteTime;
    for (int i = 0; i < 11; ++i) view->update();
    EXPECT_EQ(whiteTime, w);
    dropQueuedTexts();
}

// Frames of a game at rest wait for their frame time, and the frame-rate line shows that
// rate; the frames that follow a rest run at once again and must step the animation and the
// computer's budget at the rate of such frames, not at the paced one; the clocks lose no
// time on the way.
TEST_F(GameView, AfterARestFramesGoAtTheRateOfFramesThatRunAtOnce) {
    view->config_Player1 = LOCAL;
    view->config_Player2 = LOCAL;
    view->resting = view->restedBefore = false;
    for (int i = 0; i < 30; ++i) view->update();
    const GLfloat busy = view->busyFps;
    ASSERT_GT(busy, 0);
    view->resting = true;  // as the frame loop marks a frame that waited for its time
    // Enough for one whole measurement of eleven paced frames.
    for (int i = 0; i < 23; ++i) {
        view->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_LE(view->fps, 50.5f) << "the line shows the paced rate";
    EXPECT_EQ(view->busyFps, busy) << "frames that waited do not count";
    const double clock = whiteTime;
    view->resting = false;
    view->update();
    EXPECT_EQ(view->fps, busy);
    EXPECT_GE(whiteTime, clock + 0.019) << "the time since the last measurement is charged";
    EXPECT_EQ(view->frames, 1);
    dropQueuedTexts();
}

TEST_F(GameView, TheComputersMoveIsShownAsTwoGreenSquaresUntilKeyIPlaysIt) {
    view->config_Player1 = AI;
    view->config_Player2 = LOCAL;
    view->madeMove();
    ASSERT_NE(view->myKI, nullptr);
    EXPECT_FALSE(view->enable_local_input);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100000 && view->myKI != nullptr; ++i) view->update();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(view->myKI, nullptr);
    const int* m = view->storage_bestmove;
    Squares want = {{m[0], m[1]}, {m[2], m[3]}};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(marked(), want);
    const SpielFigur* mover = board->mySpielData[m[0]][m[1]].getSpielFigur();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->getSpieler(), 0);
    EXPECT_EQ(lastPiece, mover->getID());
    view->setCheckTexture();
    EXPECT_EQ(checkerTexel(readChecker(), m[2], m[3]).g, 255);
    EXPECT_EQ(playerTurn, 0);  // shown, not played

    testing::internal::CaptureStdout();
    view->keyboard('i', 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(playerTurn, 1);
    EXPECT_NE(out.find("to send: " + std::to_string(m[0]) + ";" + std::to_string(m[1]) + "-" +
                       std::to_string(m[2]) + ";" + std::to_string(m[3])),
              std::string::npos);
    EXPECT_TRUE(view->enable_local_input);

    // Played once: returning to the game from the menu, or key i, replays nothing, and the
    // proposal of an earlier position is never played in a later one.
    const std::string board = printed();
    testing::internal::CaptureStdout();
    view->go();
    view->keyboard('i', 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(printed(), board);
    dropQueuedTexts();
}

TEST_F(GameView, AProposalIsPlayedOnlyInThePositionItWasFoundFor) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    view->madeMove();
    view->keyboard('k', 0, 0);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 100000 && view->myKI != nullptr; ++i) view->update();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(view->bitfield_valid);
    board->aufstellen();
    view->newGame();  // "Restart Game"
    const std::string opening = printed();
    testing::internal::CaptureStdout();
    view->go();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(printed(), opening);
    dropQueuedTexts();
}

TEST_F(GameView, MoveImmediatelyPlaysInTheSameFrameUnlessTheMenuShows) {
    for (bool menuShown : {false, true}) {
        SCOPED_TRACE(menuShown ? "menu shown" : "menu hidden");
        board->aufstellen();
        view->newGame();
        view->config_Player1 = AI;
        view->config_Player2 = AI;
        view->move_immediately = true;
        menu_activated = menuShown;
        view->madeMove();
        testing::internal::CaptureStdout();
        for (int i = 0; i < 100000 && board->istdran == 0 && view->bitfield_valid == false; ++i)
            view->update();
        testing::internal::GetCapturedStdout();
        if (menuShown) {
            EXPECT_EQ(playerTurn, 0);
            EXPECT_TRUE(view->bitfield_valid);
            EXPECT_EQ(view->myKI, nullptr);
        } else {
            EXPECT_EQ(playerTurn, 1);
            EXPECT_FALSE(view->bitfield_valid);
            EXPECT_NE(view->myKI, nullptr) << "Black's search starts at once";
        }
        dropQueuedTexts();
    }
    menu_activated = false;
}

// With "Move AI Immediately" on, a move the computer finds while a piece still glides waits
// until that piece has landed, so that no glide is cut short; key i plays it at once. The
// frames here are made too fast for the glide to advance, so it lands only when told to.
TEST_F(GameView, AnImmediateMoveWaitsUntilTheGlidingPieceHasLanded) {
    // What the frames print, returned rather than shown; a failure is shown, not captured.
    const auto frozenFrames = [](int most, const std::function<bool()>& until) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < most && !until(); ++i) {
            view->frames = 0;
            view->fps = 1e9f;
            view->update();
        }
        return testing::internal::GetCapturedStdout();
    };
    const auto never = [] { return false; };
    for (bool keyI : {false, true}) {
        SCOPED_TRACE(keyI ? "key i" : "waiting");
        testing::internal::CaptureStdout();
        board->aufstellen();
        view->newGame();
        view->config_Player1 = view->config_Player2 = AI;
        view->move_immediately = true;
        view->madeMove();
        testing::internal::GetCapturedStdout();
        frozenFrames(100000, [] { return playerTurn != 0; });
        ASSERT_EQ(playerTurn, 1) << "White's move, found with nothing gliding, is played";
        ASSERT_TRUE(board->myAni->running);
        ASSERT_NE(view->myKI, nullptr) << "Black's search starts at once";
        frozenFrames(100000, [] { return view->myKI == nullptr; });
        ASSERT_EQ(view->myKI, nullptr);
        EXPECT_EQ(playerTurn, 1) << "found while White's piece glides: shown, not played";
        EXPECT_TRUE(view->bitfield_valid);
        const SpielFigur* glider = board->myAni->aktuelleFigur;
        if (keyI) {
            testing::internal::CaptureStdout();
            view->keyboard('i', 0, 0);
            std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(playerTurn, 0) << "key i plays it at once";
            board->tick(100);
            out += frozenFrames(5, never);
            size_t played = 0;
            for (size_t at = out.find("Black: "); at != std::string::npos;
                 at = out.find("Black: ", at + 1))
                ++played;
            EXPECT_EQ(played, 1u) << "and nothing is played twice:\n" << out;
        } else {
            frozenFrames(5, never);
            EXPECT_EQ(playerTurn, 1);
            EXPECT_EQ(board->myAni->aktuelleFigur, glider);
            board->tick(100);  // White's piece lands
            frozenFrames(1, never);
            EXPECT_EQ(playerTurn, 0) << "played once the piece has landed";
            EXPECT_TRUE(board->myAni->running) << "and glides in turn";
            EXPECT_NE(board->myAni->aktuelleFigur, glider);
        }
        dropQueuedTexts();
    }
}

TEST_F(GameView, OnceAKingIsTakenNothingMovesAndNoSearchStarts) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    playerTurn = -2;
    view->keyboard('k', 0, 0);
    view->madeMove();
    EXPECT_EQ(view->myKI, nullptr);
    view->storage_bestmove[0] = 5, view->storage_bestmove[1] = 2;
    view->storage_bestmove[2] = 6, view->storage_bestmove[3] = 2;
    view->go();
    EXPECT_EQ(playerTurn, -2);
    EXPECT_TRUE(board->mySpielData[6][2].istLeer());
}

// Key i during a search would play the move found for an earlier position; a search asked
// for with key k is dropped when a move is made by hand, instead of later showing or
// playing a move of the side that has just moved.
TEST_F(GameView, AMoveOfAnEarlierPositionIsNeverShownOrPlayed) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    view->madeMove();
    view->storage_bestmove[0] = 5, view->storage_bestmove[1] = 2;
    view->storage_bestmove[2] = 6, view->storage_bestmove[3] = 2;
    view->keyboard('k', 0, 0);
    ASSERT_NE(view->myKI, nullptr);
    testing::internal::CaptureStdout();
    view->keyboard('i', 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(playerTurn, 0);

    ASSERT_TRUE(lookAt(6, 2));
    click(aimSquare(5, 2, 0.1));
    click(aimSquare(7, 2, 0));
    ASSERT_EQ(playerTurn, 1);
    EXPECT_EQ(view->myKI, nullptr);
}

TEST_F(GameView, WhileTheMenuShowsTheSearchGetsItsFullBudget) {
    view->mouse(1, MOUSEDOWN, 10, 10);  // the middle button's press reaches the view ...
    EXPECT_EQ(view->amounttoKI, kiCPUtime_mousedown);
    menu_activated = true;  // ... and its release opens the menu, which keeps it
    view->update();
    EXPECT_EQ(view->amounttoKI, kiCPUtime);
    dropQueuedTexts();
}

TEST_F(GameView, ARestartPutsAGlidingPieceOnItsSquare) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    testing::internal::CaptureStdout();
    playerTurn = board->bewegen(4, 2, 6, 3);  // the knight jumps
    board->tick(0.3f);
    ASSERT_TRUE(board->myAni->running);
    board->aufstellen();
    view->newGame();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(board->myAni->running);
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 16; ++i) {
            const SpielFigur& f = board->getMeineFiguren()[p][i];
            EXPECT_EQ(f.fposX, f.posX);
            EXPECT_EQ(f.fposY, f.posY);
            EXPECT_EQ(f.fposH, 0);
        }
    }
    board->tick(0.3f);
    EXPECT_EQ(board->getMeineFiguren()[0][SPRINGER1].fposX, 4);
    EXPECT_EQ(playerTurn, 0);
    EXPECT_EQ(whiteTime, 0);
}

// A move the peer sends after a king has fallen is not applied, and the line says why.
TEST_F(GameView, AMoveReceivedAfterTheGameIsOverIsRefusedAsSuch) {
    const int listener = listenOnGamePort();
    ASSERT_NE(listener, -1);
    char address[] = "127.0.0.1";
    client->connect_server(address);
    ASSERT_TRUE(client->is_connected());
    const int peer = accept(listener, nullptr, nullptr);
    ASSERT_NE(peer, -1);
    view->config_Player1 = REMOTE;
    view->config_Player2 = LOCAL;
    playerTurn = -2;
    const std::string board = printed();

    ASSERT_EQ(send(peer, "5;2-6;2", 7, 0), 7);
    testing::internal::CaptureStdout();
    std::string out;
    for (int i = 0; i < 500 && out.find("move not applied") == std::string::npos; ++i) {
        view->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        out += testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
    }
    out += testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("receiving [5;2-6;2] (7)\nmove not applied: the game is over\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(printed(), board);
    client->disconnect();
    close(peer);
    close(listener);
    view->config_Player1 = view->config_Player2 = NOTPLAYING;
    dropQueuedTexts();
}

// A host that sends a move and a restart and then resets the connection, all before this
// side reads them: the move came before the failure and is applied; the restart cannot be
// answered, so it starts no game, and the board keeps the position the connection was lost
// in. The loss is told once.
TEST_F(GameView, AConnectionLostInTheMiddleOfAReceiveEndsTheGameWhereItFailed) {
    testing::internal::CaptureStdout();
    board->bewegen(5, 2, 6, 2);
    testing::internal::GetCapturedStdout();
    const std::string moved = printed();
    testing::internal::CaptureStdout();
    board->aufstellen();
    testing::internal::GetCapturedStdout();
    const std::string start = printed();
    ASSERT_NE(moved, start);

    const int listener = listenOnGamePort();
    ASSERT_NE(listener, -1);
    char address[] = "127.0.0.1";
    testing::internal::CaptureStdout();
    client->connect_server(address);
    view->config_Player1 = REMOTE;
    view->config_Player2 = LOCAL;
    view->startNetworkGame();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(client->is_connected());
    const int peer = accept(listener, nullptr, nullptr);
    ASSERT_NE(peer, -1);
    close(listener);

    ASSERT_EQ(send(peer, "5;2-6;2reset", 12, 0), 12);
    linger abort{1, 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(peer);
    // Both the bytes and the reset are in before the view reads.
    pollfd p{client->sock, POLLIN, 0};
    for (int i = 0; i < 1000 && !(p.revents & (POLLERR | POLLHUP)); ++i) ::poll(&p, 1, 10);
    ASSERT_TRUE(p.revents & (POLLERR | POLLHUP));

    // Until the loss is told, and some frames more.
    out.clear();
    for (int i = 0; i < 500 && out.find("disconnected") == std::string::npos; ++i) {
        testing::internal::CaptureStdout();
        view->update();
        out += testing::internal::GetCapturedStdout();
    }
    testing::internal::CaptureStdout();
    for (int i = 0; i < 20; ++i) view->update();
    out += testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("receiving [5;2-6;2reset] (12)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("White: 2 5 - 2 6\n"), std::string::npos) << out;
    size_t told = 0;
    for (size_t at = out.find("disconnected...\n"); at != std::string::npos;
         at = out.find("disconnected...\n", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << out;
    EXPECT_EQ(printed(), moved);
    EXPECT_TRUE(menu_is_active());
    EXPECT_EQ(view->config_Player1, NOTPLAYING);
    client->disconnect();
    view->config_Player1 = view->config_Player2 = NOTPLAYING;
    dropQueuedTexts();
}

// The fatal message of a driver without what the ring is drawn with names exactly what is
// missing.
TEST(GLExtensions, TheStartUpCheckNamesExactlyTheMissingExtensions) {
    const char* const multitexture = "\nThe GL_ARB_multitexture extension is not supported!.\n";
    const char* const combine = "\nThe GL_EXT_texture_env_combine extension is not supported!.\n";
    const char* const both =
        "\nThe GL_ARB_multitexture and GL_EXT_texture_env_combine extensions are not "
        "supported!.\n";
    const struct {
        const char* extensions;
        const char* message;  // null: the start goes on
    } cases[] = {
        {"GL_ARB_multitexture GL_EXT_texture_env_combine", nullptr},
        {"GL_EXT_abgr GL_EXT_texture_env_combine GL_ARB_depth_clamp GL_ARB_multitexture ", nullptr},
        {"GL_ARB_texture_env_combine GL_EXT_texture_env_combine GL_NV_texture_env_combine4",
         multitexture},
        {"GL_ARB_multitexture", combine},
        {"GL_ARB_multitexture GL_ARB_texture_env_combine GL_NV_texture_env_combine4 "
         "GL_ATI_texture_env_combine3",
         combine},
        {"GL_EXT_abgr GL_ARB_multisample", both},
        {"", both},
        {nullptr, both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extensions ? c.extensions : "(null)");
        const char* got = glMissingExtensionsMessage(c.extensions);
        if (c.message == nullptr)
            EXPECT_EQ(got, nullptr) << got;
        else
            EXPECT_STREQ(got, c.message);
    }
}

// GLUT asks for a picture by itself when the window has been uncovered; no step of the game
// has queued the status lines then, and the lines on the screen are drawn again, not left out.
TEST_F(GameView, APictureAskedForAgainWithoutAStepShowsTheSameStatusLines) {
    view->config_Player1 = view->config_Player2 = LOCAL;
    auto frame = [] {
        view->drawFrame();
        std::vector<unsigned char> px(640 * 480 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        return px;
    };
    auto queued = [] {
        int n = 0;
        for (const menu_todo* t = todo_list; t != nullptr; t = t->next) ++n;
        return n;
    };
    view->update();
    const int lines = queued();
    ASSERT_GE(lines, 3) << "the turn and the two clocks";
    const std::vector<unsigned char> shown = frame();
    ASSERT_NE(frame(), shown) << "a frame without its lines looks different";
    menu_queueShownAgain();
    EXPECT_EQ(queued(), lines);
    EXPECT_EQ(frame(), shown);
    // Lines queued by a step are the ones drawn; none are added to them.
    view->update();
    menu_queueShownAgain();
    EXPECT_EQ(queued(), lines);
    frame();
    // Under the menu no lines show, and none come back.
    menu_activated = true;
    frame();
    menu_activated = false;
    menu_queueShownAgain();
    EXPECT_EQ(queued(), 0);
}
