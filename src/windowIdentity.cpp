// The game window's identity on X11 desktops: its class and its icon.
#include "windowIdentity.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Each icon's width and height, then its pixels as 0xAARRGGBB: rendered by the icon tool.
// Xlib takes the numbers of a 32-bit property as longs.
const unsigned long WINDOW_ICON[] = {
#include "quorvel-window-icon.inc"
};

}  // namespace

void setWindowIdentity() {
    // GLUT makes its window's GL context current on the window itself, so the drawable is
    // the X window.
    ::Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None) return;

    // The instance name and the class: the desktop entry names the class in StartupWMClass.
    char instance[] = "quorvel", windowClass[] = "Quorvel";
    XClassHint hint;
    hint.res_name = instance;
    hint.res_class = windowClass;
    XSetClassHint(display, window, &hint);

    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(WINDOW_ICON),
                    int(sizeof WINDOW_ICON / sizeof WINDOW_ICON[0]));
    XFlush(display);
}
