// The game window's identity on X11 desktops: its class and its icon.
#pragma once

// Gives the current GLUT window the class quorvel / Quorvel (WM_CLASS), by which task bars
// and docks match it to its menu entry, and the application icon (_NET_WM_ICON). The
// Linux GLUT sets neither. Call right after the window is created.
void setWindowIdentity();
