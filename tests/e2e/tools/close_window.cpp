// Sends the standard close request (WM_PROTOCOLS / WM_DELETE_WINDOW) to every window whose
// name is the one given, the way a window manager does when the player closes a window.
// xdotool can only kill or destroy a window, which skips the program's own handling.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool hasName(Display* display, Window window, const char* wanted) {
    char* name = nullptr;
    bool found = false;
    if (XFetchName(display, window, &name) && name) {
        found = std::strcmp(name, wanted) == 0;
        XFree(name);
    }
    return found;
}

void collect(Display* display, Window window, const char* wanted, std::vector<Window>& found) {
    if (hasName(display, window, wanted)) found.push_back(window);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; i++) collect(display, children[i], wanted, found);
    if (children) XFree(children);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-NAME\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 2;
    }
    std::vector<Window> windows;
    collect(display, DefaultRootWindow(display), argv[1], windows);
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (Window window : windows) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("%zu\n", windows.size());
    return windows.empty() ? 1 : 0;
}
