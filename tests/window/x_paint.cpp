// Another X client's black paint over a window, through Xlib.
#include "window/x_paint.h"

#include <X11/Xlib.h>

bool paintWindowBlack(const std::string& display, const std::string& window) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    const Window id = std::stoul(window);
    GC gc = XCreateGC(x, id, 0, nullptr);
    XSetForeground(x, gc, BlackPixel(x, DefaultScreen(x)));
    XFillRectangle(x, id, gc, 0, 0, 4000, 4000);
    XFreeGC(x, gc);
    XSync(x, False);
    XCloseDisplay(x);
    return true;
}
