// The game window's identity on X11 desktops: its class, its icon and its process.
#pragma once

// Gives the current GLUT window the class quorvel / Quorvel (WM_CLASS), by which task bars
// and docks match it to its menu entry, the application icon (_NET_WM_ICON), and the
// process id and host name (_NET_WM_PID, WM_CLIENT_MACHINE), by which a desktop offers to
// end it when it hangs. The Linux GLUT sets none of these. Call right after the window is
// created.
void setWindowIdentity();
