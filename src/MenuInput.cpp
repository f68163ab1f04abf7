// The menu engine's input: keys, special keys and the mouse while a menu is shown, the
// input box, and activating the highlighted entry.
#include "Menu.h"
#include "MenuState.h"
#include "MenuTree.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned char KEY_BACKSPACE = 8;
constexpr unsigned char KEY_RETURN = 13;
constexpr unsigned char KEY_ESCAPE = 27;
constexpr int KEY_UP = 101;
constexpr int KEY_DOWN = 103;
constexpr int BUTTON_MIDDLE = 1;
constexpr int STATE_RELEASED = 1;

// The buffer of the last input box; its text stays readable until the next box opens.
char* inputBuffer = nullptr;

void backToGame() {
    menu_root = main_menu;
    menu_activated = false;
    menu_return_action(0);
}

void activateHighlighted() {
    if (menu_root == nullptr) return;
    menu_wrapHighlight();
    myMenuEntry* entry = menu_root;
    for (int row = 2; row < menu_active_entry && entry->next != nullptr; ++row) entry = entry->next;
    if (entry->func != nullptr) {
        menu_activated = false;
        entry->func(menu_active_entry);
    } else {
        menu_root = notImplemented;
    }
}

void closeInputBox(char* result) {
    input_is_active = false;
    menu_activated = false;
    if (input_callback != nullptr) input_callback(result);
}

// Keys while the input box is open. It takes every key, also those it has no use for (a
// character past the box's length, Backspace in an empty box): none may reach the game
// behind it, where a digit would change the computer's level.
bool inputKey(unsigned char key) {
    const size_t length = std::strlen(input_actual_string);
    switch (key) {
        case KEY_BACKSPACE:
            if (length > 0) input_actual_string[length - 1] = '\0';
            return true;
        case KEY_RETURN:
            closeInputBox(input_actual_string);
            return true;
        case KEY_ESCAPE:
            closeInputBox(nullptr);
            return true;
        default:
            if (key >= 32 && key <= 126 && length < size_t(input_length)) {
                input_actual_string[length] = char(key);
                input_actual_string[length + 1] = '\0';
            }
            return true;
    }
}

}  // namespace

void menu_inputBox(const char* caption, unsigned int max_length, void (*func)(char*)) {
    // The length is kept in an int, and the buffer holds one more byte.
    const unsigned int length = max_length < INT_MAX ? max_length : INT_MAX - 1;
    char* buffer = static_cast<char*>(std::calloc(size_t(length) + 1, 1));
    if (buffer == nullptr) return;
    std::free(inputBuffer);
    inputBuffer = buffer;
    const size_t captionLength = caption != nullptr ? std::strlen(caption) : 0;
    input_width = int(captionLength > length ? std::min<size_t>(captionLength, INT_MAX) : length);
    input_length = int(length);
    input_callback = func;
    input_caption = caption;
    input_actual_string = buffer;
    input_is_active = true;
    menu_activated = true;
}

bool menu_keyb_handler(unsigned char key, int x, int y) {
    if (!menu_activated) {
        if (key != KEY_ESCAPE) return false;
        menu_activated = true;
        return true;
    }
    if (input_is_active) return inputKey(key);
    switch (key) {
        case KEY_ESCAPE:
            backToGame();
            return true;
        case KEY_RETURN:
            activateHighlighted();
            return true;
        default:
            return false;
    }
}

bool menu_keyb_sphandler(int key, int x, int y) {
    if (!menu_activated) return false;
    // The highlight is wrapped into the menu when it is next drawn or activated.
    if (key == KEY_UP)
        --menu_active_entry;
    else if (key == KEY_DOWN)
        ++menu_active_entry;
    else
        std::printf("special key code: %u\n", unsigned(key));
    return menu_activated;
}

bool menu_mouse_handler(int button, int state, int x, int y) {
    if (button == BUTTON_MIDDLE && state == STATE_RELEASED) {
        if (!menu_activated) {
            menu_activated = true;
            return true;
        }
        if (!input_is_active) {
            backToGame();
            return true;
        }
    }
    if (input_is_active || !menu_activated || menu_root == nullptr) return menu_activated;

    const int starty = menu_top();
    const int left = menu_panelLeft();
    if (left < x && x < menu_screenw - left && starty + MENU_FIRST_ENTRY_OFFSET < y &&
        y < menu_screenh - starty) {
        if (state == STATE_RELEASED)
            activateHighlighted();
        else
            menu_active_entry = (y - starty) / MENU_ROW_HEIGHT;
    }
    // Read after the action: one that hid the menu lets the shell hand the same release on.
    return menu_activated;
}
