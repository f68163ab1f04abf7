// The menu engine: module state, first-time set-up, the entry lists, the per-frame drawing
// of the menu, the input box and the queued status texts.
#include "Menu.h"
#include "MenuState.h"
#include "MenuText.h"
#include "MenuTree.h"
#include "fatal.h"

#include <GL/gl.h>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

const float menu_shade_40[4] = {0.0f, 0.0f, 0.0f, 0.4f};
const float menu_shade_70[4] = {0.7f, 0.7f, 0.8f, 0.4f};
const float menu_line_color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

image_t menu_p = {};
int menu_char_width = 0;
int menu_char_height = 0;
int menu_screenw = 0;
int menu_screenh = 0;
myMenuEntry* menu_root = nullptr;
int menu_active_entry = 2;
bool menu_activated = false;
bool input_is_active = false;
const char* input_caption = nullptr;
char* input_actual_string = nullptr;
int input_length = 0;
int input_width = 0;
void (*input_callback)(char*) = nullptr;
menu_todo* todo_list = nullptr;

void (*menu_return_action)(int) = returnToGame;

namespace {

char fontFile[] = "data/ascii-glow.tga";

// Text anchored to the middle sits half a row above the centre line, text anchored to the
// bottom one cell above the lower edge.
constexpr int CENTER_TEXT_RISE = 11;
constexpr int LOWER_TEXT_RISE = 23;
// The input box: its text field and the caption above it, relative to the box's corner.
constexpr int INPUT_BOX_HEIGHT = 44;
constexpr int INPUT_FRAME_MARGIN = 10;
constexpr int INPUT_FRAME_TOP = 22;
constexpr int INPUT_TEXT_X = 5;
constexpr int INPUT_TEXT_Y = 29;
constexpr int INPUT_CAPTION_X = -5;
constexpr int INPUT_CAPTION_Y = -10;

int clampToInt(long long v) {
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
}

}  // namespace

// The scene leaves lighting, culling and maybe a texture on; the panels must show their
// own colours whatever the world's lights and the last normal are, and the y-down
// projection turns the winding of everything drawn in it.
void menu_enterOverlay() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, menu_screenw, menu_screenh, 0, -1, 1);
}

void menu_leaveOverlay() {
    glPopMatrix();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glPopAttrib();
}

namespace {

void quad(const float* colour, int left, int top, int right, int bottom) {
    glColor4fv(colour);
    glBegin(GL_QUADS);
    glVertex2i(left, top);
    glVertex2i(right, top);
    glVertex2i(right, bottom);
    glVertex2i(left, bottom);
    glEnd();
}

void dimWindow() {
    quad(menu_shade_40, 0, 0, menu_screenw, menu_screenh);
}

// The status texts the picture on the screen shows, for when it is asked for again without a
// step of the game that queues them anew (menu_queueShownAgain).
menu_todo* shown_list = nullptr;

void freeTexts(menu_todo*& list) {
    while (list != nullptr) {
        menu_todo* next = list->next;
        std::free(list->text);
        delete list;
        list = next;
    }
}

void discardQueuedTexts() {
    freeTexts(todo_list);
}

void drawMenu() {
    const myMenuEntry* m = menu_root;
    menu_enterOverlay();
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    dimWindow();
    const int starty = menu_top();
    const int x = menu_panelLeft();
    quad(menu_shade_70, x, starty - MENU_PANEL_MARGIN, menu_screenw - x,
         menu_screenh - starty + MENU_PANEL_MARGIN);
    glDisable(GL_COLOR_MATERIAL);

    menu_wrapHighlight();
    menu_drawEntry(starty, m->title, true);
    int y = starty + MENU_FIRST_ENTRY_OFFSET;
    int row = 2;
    for (const myMenuEntry* e = m; e != nullptr && row <= m->elements - 1; e = e->next) {
        menu_drawEntry(y, e->caption, row == menu_active_entry);
        y += MENU_ROW_HEIGHT;
        ++row;
    }
    menu_leaveOverlay();
}

void drawInputBox() {
    const long long cw = menu_advance();
    const int x0 = clampToInt((menu_screenw - cw * input_width) / 2);
    const int y0 = (menu_screenh - INPUT_BOX_HEIGHT) / 2;
    const int right = menu_screenw - x0;
    const int bottom = menu_screenh - y0;
    menu_enterOverlay();
    glEnable(GL_COLOR_MATERIAL);
    dimWindow();
    quad(menu_shade_70, x0 - MENU_PANEL_MARGIN, y0 - MENU_PANEL_MARGIN, right + MENU_PANEL_MARGIN,
         bottom + MENU_PANEL_MARGIN);
    glColor4fv(menu_line_color);
    glBegin(GL_LINE_STRIP);
    glVertex2i(x0 - INPUT_FRAME_MARGIN, bottom + INPUT_FRAME_MARGIN);
    glVertex2i(right + INPUT_FRAME_MARGIN, bottom + INPUT_FRAME_MARGIN);
    glVertex2i(right + INPUT_FRAME_MARGIN, y0 + INPUT_FRAME_TOP);
    glVertex2i(x0 - INPUT_FRAME_MARGIN, y0 + INPUT_FRAME_TOP);
    glVertex2i(x0 - INPUT_FRAME_MARGIN, bottom + INPUT_FRAME_MARGIN);
    glEnd();
    glDisable(GL_COLOR_MATERIAL);
    menu_printInput(input_actual_string, x0 + INPUT_TEXT_X, y0 + INPUT_TEXT_Y);
    printOnly(input_caption, x0 + INPUT_CAPTION_X, y0 + INPUT_CAPTION_Y);
    menu_leaveOverlay();
}

void drawQueuedTexts() {
    menu_enterOverlay();
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    for (const menu_todo* t = todo_list; t != nullptr; t = t->next)
        menu_printSpaced(t->text, t->x, t->y, t->advance);
    menu_leaveOverlay();
    freeTexts(shown_list);
    shown_list = todo_list;
    todo_list = nullptr;
}

}  // namespace

int menu_advance() {
    return std::max(0, menu_char_width - 8);
}

int menu_lineAdvance(size_t glyphs, long long room) {
    const int natural = menu_advance();
    if (glyphs == 0 || (long long)glyphs * natural <= room) return natural;
    const long long fitted = std::max(0LL, room) / (long long)glyphs;
    return int(std::max<long long>(fitted, natural * 5 / 8));
}

long long menu_entryRoom() {
    // The left marker starts a cell less 5 pixels before the text and the right one ends as
    // far after it, as menu_drawEntry draws them.
    return (long long)menu_screenw - 2LL * (menu_char_width - 5);
}

int menu_top() {
    const int rows = menu_root != nullptr ? menu_root->elements : 0;
    return (menu_screenh - rows * MENU_ROW_HEIGHT) / 2;
}

int menu_panelLeft() {
    // A text wider than the window is drawn closer (menu_lineAdvance) into its room; the
    // panel then covers the window from side to side.
    long long width = menu_root != nullptr ? menu_root->width : 0;
    width = std::min(width, std::max(0LL, menu_entryRoom()));
    return clampToInt(((long long)menu_screenw - width) / 2 - MENU_PANEL_MARGIN);
}

void menu_wrapHighlight() {
    if (menu_root == nullptr) return;
    const int last = menu_root->elements - 1;
    if (menu_active_entry <= 1) menu_active_entry = last;
    // A message menu has no row below its title (last is 1): its index wraps to 1 from
    // either side, which still reaches its single entry.
    if (menu_active_entry > last) menu_active_entry = std::min(2, last);
}

void menu_loadFont() {
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    tgaFree(&menu_p);
    // Without its font the game shows no menu text and no status lines and cannot be
    // played, so a font that cannot be read ends it, as a missing piece model does.
    const char* error = tgaReadFile(fontFile, &menu_p, tgaGREY_ALPHA);
    if (error != nullptr) fatalExit("%s - %s\n", error, fontFile);
    // Each cell is drawn from 4 pixels in and 8 narrower than it is.
    if (menu_p.info.width / 32 <= 8 || menu_p.info.height / 8 < 1)
        fatalExit("Font picture too small for its 32 x 8 cells - %s\n", fontFile);
    // The loader turns every picture upside down for texturing; pixel copies to the screen
    // want the rows in the file's order, bottom of the picture first.
    tgaFlipImageData(&menu_p);
    menu_char_width = menu_p.info.width / 32;
    menu_char_height = menu_p.info.height / 8;
}

void menu_init(int w, int h, bool first_time) {
    menu_screenw = w;
    menu_screenh = h;
    if (!first_time) return;
    menu_loadFont();
    menu_buildAll();
    static char empty[] = "";
    menu_root = main_menu;
    menu_active_entry = 2;
    menu_activated = true;
    input_actual_string = empty;
}

bool menu_is_active() {
    return menu_activated;
}

void menu_activate() {
    menu_activated = true;
}

myMenuEntry* add_menu_entry(myMenuEntry* previous, const char* caption, void (*func)(int)) {
    myMenuEntry* entry = new myMenuEntry{nullptr, nullptr, caption, -1, 0, func};
    if (previous != nullptr) previous->next = entry;
    return entry;
}

void count_menu_entries(myMenuEntry* menu) {
    int rows = 1;
    // The panel covers the title too, also that of a message menu, whose single entry has no
    // caption and which would otherwise be as wide as nothing.
    size_t longest = menu->title != nullptr ? std::strlen(menu->title) : 0;
    if (menu->caption != nullptr && menu->title != nullptr) ++rows;
    for (const myMenuEntry* e = menu; e != nullptr; e = e->next) {
        ++rows;
        if (e->caption != nullptr) longest = std::max(longest, std::strlen(e->caption));
    }
    menu->elements = rows;
    menu->width = clampToInt((long long)longest * menu_advance());
}

void menu_free(myMenuEntry* menu) {
    while (menu != nullptr) {
        myMenuEntry* next = menu->next;
        delete menu;
        menu = next;
    }
}

namespace {

// Everything of the overlay that menu_drawScene draws, as bytes: the window's size, and the
// menu with its highlight, or the input box with its text, or the queued status texts.
std::string overlayNow() {
    if (menu_activated && !input_is_active) menu_wrapHighlight();
    std::string key;
    const auto number = [&key](long long v) {
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    };
    // A null text and an empty one draw the same: nothing.
    const auto text = [&key](const char* t) {
        if (t != nullptr) key += t;
        key.push_back('\0');
    };
    number(menu_screenw);
    number(menu_screenh);
    number(menu_activated);
    if (menu_activated && input_is_active) {
        number(input_width);
        text(input_caption);
        text(input_actual_string);
    } else if (menu_activated && menu_root != nullptr) {
        number(menu_active_entry);
        number(menu_root->elements);
        text(menu_root->title);
        for (const myMenuEntry* e = menu_root; e != nullptr; e = e->next) text(e->caption);
    } else if (!menu_activated) {
        for (const menu_todo* t = todo_list; t != nullptr; t = t->next) {
            text(t->text);
            number(t->x);
            number(t->y);
        }
    }
    return key;
}

// The overlay of the frame on the screen.
std::string drawnOverlay;

}  // namespace

bool menu_sameAsDrawn() {
    // The drawing looks after a host's wait for its client; a client that has come ends the
    // wait, which changes what is to be drawn.
    menu_checkWaiting();
    if (overlayNow() != drawnOverlay) return false;
    discardQueuedTexts();
    return true;
}

void menu_drawScene() {
    drawnOverlay = overlayNow();
    if (menu_activated) {
        // Status texts are queued anew every frame; while a menu covers the scene they go.
        discardQueuedTexts();
        freeTexts(shown_list);
        if (input_is_active)
            drawInputBox();
        else if (menu_root != nullptr)
            drawMenu();
    }
    if (todo_list != nullptr) drawQueuedTexts();
    menu_checkWaiting();
}

void menu_queueShownAgain() {
    if (todo_list != nullptr) return;
    menu_todo** tail = &todo_list;
    for (const menu_todo* t = shown_list; t != nullptr; t = t->next) {
        char* text = strdup(t->text);
        if (text == nullptr) return;  // a line short for one picture; the next step has all
        *tail = new menu_todo{text, t->x, t->y, t->advance, nullptr};
        tail = &(*tail)->next;
    }
}

void menu_print(const char* text, text_pos align, int offset) {
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    const int advance = menu_lineAdvance(length, menu_screenw);
    const long long tw = (long long)length * advance;
    const long long dy = (long long)offset * MENU_ROW_HEIGHT;
    long long x = 0;
    switch (align) {
        case CENTERUPPER:
        case CENTERCENTER:
        case CENTERLOWER:
            x = (menu_screenw - tw) / 2;
            break;
        case RIGHTUPPER:
        case RIGHTCENTER:
        case RIGHTLOWER:
            x = menu_screenw - tw;
            break;
        default:
            break;
    }
    long long y = dy;
    switch (align) {
        case LEFTCENTER:
        case CENTERCENTER:
        case RIGHTCENTER:
            y += menu_screenh / 2 - CENTER_TEXT_RISE;
            break;
        case LEFTLOWER:
        case CENTERLOWER:
        case RIGHTLOWER:
            y += menu_screenh - LOWER_TEXT_RISE;
            break;
        default:
            break;
    }
    todo_list = new menu_todo{strdup(text), clampToInt(x), clampToInt(y), advance, todo_list};
}
