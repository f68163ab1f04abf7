// The real game view in a 640 x 480 window, as the program builds it, for the tests of the
// controller, drawing, picking, input and the menu tree: one board, one view and the menus
// per test program, brought back to a fresh game before each test. Also the camera maths
// that aims a click at a square or a piece the way the view projects them.
#pragma once

#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Display.h"
#include "DisplayState.h"
#include "Menu.h"
#include "MenuTree.h"
#include "SpielFeld.h"
#include "gl_context.h"
#include "kicontroller.h"
#include "worlds.h"

namespace testsupport {

struct Point {
    double x, y;
};

class GameView : public ::testing::Test {
protected:
    static SpielFeld* board;
    static Display* view;

    static void SetUpTestSuite() {
        if (view != nullptr) return;
        ensureGLContext(640, 480);
        testing::internal::CaptureStdout();
        board = new SpielFeld();
        board->aufstellen();
        view = new Display(board);
        menu_init(640, 480, true);
        testing::internal::GetCapturedStdout();
    }

    void SetUp() override {
        testing::internal::CaptureStdout();
        board->aufstellen();
        view->setStartValues();
        menu_root = main_menu;
        menu_activated = false;
        input_is_active = false;
        gamerunning(0, 0);
        if (allWorlds()->currentWorld != 0) allWorlds()->chooseWorld(0);
        view->reshape(640, 480);
        testing::internal::GetCapturedStdout();
        dropQueuedTexts();
    }

    static Worlds* allWorlds() { return view->allWorlds; }

    static void dropQueuedTexts() {
        while (todo_list != nullptr) {
            menu_todo* next = todo_list->next;
            std::free(todo_list->text);
            delete todo_list;
            todo_list = next;
        }
    }

    // Where the view's camera sees a point of the board's own frame (before the ring is
    // turned flat), in window pixels from the top left.
    static Point project(double bx, double by, double bz) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        const double f = view->distance * view->speedFactor;
        const double X = view->tRotX * M_PI / 180, Y = view->tRotY * M_PI / 180;
        gluLookAt(f * std::sin(Y) * std::sin(X), -f * std::cos(Y), f * std::sin(Y) * std::cos(X), 0,
                  0, 0, 0, 1, 0);
        glRotatef(90, 1, 0, 0);
        GLdouble mv[16], pr[16];
        GLint vp[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, mv);
        glGetDoublev(GL_PROJECTION_MATRIX, pr);
        glGetIntegerv(GL_VIEWPORT, vp);
        glPopMatrix();
        GLdouble wx, wy, wz;
        gluProject(bx, by, bz, mv, pr, vp, &wx, &wy, &wz);
        return {wx, vp[3] - wy};
    }

    // A point of square (x, y), `lift` above the surface, in the board's frame, and the
    // cosine between the surface normal there and the way to the eye.
    static Point aimSquare(int x, int y, double lift, double* facing = nullptr) {
        const int k = (x + 4) % 16, l = ((2 - y) % 8 + 8) % 8;
        const double phi = (k + 0.5) * M_PI / 8;
        const double theta = view->tInnerRotate * M_PI / 180 + (l + 0.5) * M_PI / 4;
        const double r = 1.0 / 3 + lift;
        const double p[3] = {std::cos(phi) * (1 + r * std::cos(theta)),
                             std::sin(phi) * (1 + r * std::cos(theta)), r * std::sin(theta)};
        if (facing != nullptr) {
            const double n[3] = {std::cos(phi) * std::cos(theta), std::sin(phi) * std::cos(theta),
                                 std::sin(theta)};
            const double f = view->distance * view->speedFactor;
            const double X = view->tRotX * M_PI / 180, Y = view->tRotY * M_PI / 180;
            // The eye in the board's frame: the flat turn undone, (x, y, z) -> (x, z, -y).
            const double eye[3] = {f * std::sin(Y) * std::sin(X), f * std::sin(Y) * std::cos(X),
                                   f * std::cos(Y)};
            double d[3], len = 0;
            for (int i = 0; i < 3; ++i) {
                d[i] = eye[i] - p[i];
                len += d[i] * d[i];
            }
            *facing = (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / std::sqrt(len);
        }
        return project(p[0], p[1], p[2]);
    }

    static bool onScreen(Point p) { return p.x > 8 && p.x < 632 && p.y > 8 && p.y < 472; }

    // Turns the camera to a view from which square (x, y) is seen squarely; false if none
    // of the tried views does.
    static bool lookAt(int x, int y) {
        for (float rx = 0; rx < 360; rx += 15) {
            for (float ry : {115.f, 90.f, 70.f, 140.f, 55.f, 170.f, 45.f}) {
                view->tRotX = rx;
                view->tRotY = ry;
                double facing;
                const Point p = aimSquare(x, y, 0, &facing);
                if (facing > 0.6 && onScreen(p)) return true;
            }
        }
        return false;
    }

    // A press and a release of the left button without motion: a click on the board.
    static std::string click(Point p) {
        testing::internal::CaptureStdout();
        view->mouse(MOUSEBUTTON1, MOUSEDOWN, int(std::lround(p.x)), int(std::lround(p.y)));
        view->mouse(MOUSEBUTTON1, MOUSEUP, int(std::lround(p.x)), int(std::lround(p.y)));
        return testing::internal::GetCapturedStdout();
    }

    // The squares the view shows marked.
    static std::vector<std::pair<int, int>> marked() {
        std::vector<std::pair<int, int>> out;
        if (!view->bitfield_valid) return out;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 8; ++y)
                if (bitfield[x][y]) out.push_back({x, y});
        return out;
    }
};

inline SpielFeld* GameView::board = nullptr;
inline Display* GameView::view = nullptr;

}  // namespace testsupport
