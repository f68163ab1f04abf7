// The menu engine: in-window menus, a one-line input box and queued status texts drawn over
// the scene with the bitmap font, and the key and mouse handling while a menu is shown.
// Free functions over module-wide state; which menus exist is MenuTree's business.
#pragma once

#include "tgaload.h"

// One entry of a menu. A menu is the list from its first entry, which also carries the
// title, the row count and the width. Entries do not own their texts.
struct myMenuEntry {
    myMenuEntry* next;
    const char* title;    // first entry only
    const char* caption;  // null: a blank row that is not drawn but takes its place
    int elements;         // first entry: number of rows (count_menu_entries); -1 elsewhere
    int width;            // first entry: pixel width of the widest text
    void (*func)(int);    // action, called with the entry's row index; may be null
};

// A status text queued for the next frame: an owned copy, its top-left pixel and the pen's
// advance it is drawn with (the font's, or less for a line wider than the window).
struct menu_todo {
    char* text;
    int x;
    int y;
    int advance;
    menu_todo* next;
};

enum text_pos {
    LEFTUPPER = 0,
    CENTERUPPER = 1,
    RIGHTUPPER = 2,
    LEFTCENTER = 3,
    CENTERCENTER = 4,
    RIGHTCENTER = 5,
    LEFTLOWER = 6,
    CENTERLOWER = 7,
    RIGHTLOWER = 8
};

extern const float menu_shade_40[4];
extern const float menu_shade_70[4];
extern const float menu_line_color[4];

// Module state, shared with the menu tree and read by the tests.
extern image_t menu_p;
extern int menu_char_width;
extern int menu_char_height;
extern int menu_screenw;
extern int menu_screenh;
extern myMenuEntry* menu_root;
extern int menu_active_entry;  // row index of the highlighted entry; the first entry is 2
extern bool menu_activated;
extern bool input_is_active;
extern const char* input_caption;
extern char* input_actual_string;
extern int input_length;
extern int input_width;
extern void (*input_callback)(char*);
extern menu_todo* todo_list;

void menu_init(int w, int h, bool first_time);
bool menu_is_active();
void menu_activate();

myMenuEntry* add_menu_entry(myMenuEntry* previous, const char* caption, void (*func)(int));
void count_menu_entries(myMenuEntry* menu);
void menu_free(myMenuEntry* menu);

void menu_drawScene();
// Whether menu_drawScene would now draw just what it drew last: the same menu, input box or
// status texts in a window of the same size. What the drawing does besides drawing (a host
// looks whether its client has come) is done first; if the overlay is the same, the texts
// queued for this frame are let go, so that a frame showing the picture already on the
// screen need not be drawn.
bool menu_sameAsDrawn();
// Queues the status texts the last picture showed once more, unless texts are queued already:
// for a picture drawn again without a step of the game before it, as when the window has been
// uncovered.
void menu_queueShownAgain();
void menu_print(const char* text, text_pos align, int offset);
void menu_inputBox(const char* caption, unsigned int max_length, void (*func)(char*));

bool menu_keyb_handler(unsigned char key, int x, int y);
bool menu_keyb_sphandler(int key, int x, int y);
// button/state as GLUT reports them for button events; (-1, -1) for motion with a button
// held and (-1, -2) for motion without one.
bool menu_mouse_handler(int button, int state, int x, int y);

// Drawing helpers; they expect the overlay projection (y pointing down) to be in force.
void menu_draw_char(char c, int startx, int starty);
void printOnly(const char* text, int xx, int yy);
// The same with the glyphs `advance` pixels apart.
void menu_printSpaced(const char* text, int xx, int yy, int advance);
void menu_drawEntry(int yy, const char* caption, bool active);
