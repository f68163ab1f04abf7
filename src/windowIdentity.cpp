// The game window's identity on X11 desktops: its class, its icon and its process.
#include "windowIdentity.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>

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

    // The process and the machine it runs on: with both, a desktop can offer to end a game
    // that no longer answers (the process id alone means nothing on another machine).
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
        char* names[] = {host};
        XTextProperty machine;
        if (XStringListToTextProperty(names, 1, &machine)) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
    const unsigned long pid = static_cast<unsigned long>(getpid());
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XFlush(display);
}
