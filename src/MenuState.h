// What the menu engine's files share besides the public state: the layout of the current
// menu, the highlight's wrap, the font step of the first-time set-up and the way back to
// the game that Escape and the middle button take.
#pragma once

#include <cstddef>

#include "Menu.h"

constexpr int MENU_ROW_HEIGHT = 22;
// The title row and one empty row come before the first entry.
constexpr int MENU_FIRST_ENTRY_OFFSET = 2 * MENU_ROW_HEIGHT;
constexpr int MENU_PANEL_MARGIN = 20;

// Pixels one glyph takes on screen and the pen's advance: the middle of a font cell. Zero
// when the font's cells are too narrow to hold a glyph (the loader's fallback picture), so
// that layouts stay centred and no glyph is copied.
int menu_advance();

// The pen's advance for a line of `glyphs` glyphs that must fit into `room` pixels: the font's
// own where the line fits, else as much less as it needs, but never below five eighths of
// it, where the glyphs would run into each other; a line that still does not fit loses the
// glyphs beyond the window's edges. Status lines have the window's width as their room, the
// title and the entries of a menu the window's width less their markers'.
int menu_lineAdvance(size_t glyphs, long long room);
// The room menu_drawEntry gives a text with the highlight's markers either side of it.
long long menu_entryRoom();

// Top of the current menu's title row.
int menu_top();
// Left edge of the current menu's panel; the right edge mirrors it.
int menu_panelLeft();

// The state the menu draws in, over whatever the scene left: depth test off, blending on,
// a projection with the origin at the window's top-left corner and y pointing down.
// Leaving it restores the caller's attributes and projection.
void menu_enterOverlay();
void menu_leaveOverlay();

// Brings menu_active_entry back into the rows of the current menu, wrapping around.
void menu_wrapHighlight();

// The graphics part of the first-time set-up: blending, colour material and the font.
void menu_loadFont();

// Run after Escape or the middle button have put the main menu back: the tree's
// returnToGame. A variable so that the engine can be driven without a game view behind it.
extern void (*menu_return_action)(int);
