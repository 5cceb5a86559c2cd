/*
 * Looks up a window by exact title among the root's direct children, and posts a close request to
 * a window by its id. Each call opens and closes its own display connection, so only the id passes
 * between the two.
 */
#include "x11_windows.h"

#include <X11/Xlib.h>

namespace tuffin::test {

std::uint64_t FindTopLevelWindow(const std::string& title) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  ::Window root = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  std::uint64_t found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
        // Children come bottom to top in stacking order, so among equal titles the lowest window
        // wins.
        if (title == name) found = children[i];
        XFree(name);
      }
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(display);
  return found;
}

bool AskWindowToClose(std::uint64_t window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = static_cast<::Window>(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers to the client that created the window, whatever
  // events it selected.
  XSendEvent(display, static_cast<::Window>(window), False, NoEventMask, &event);
  XCloseDisplay(display);  // flushes the request
  // The request has been sent, not obeyed: the caller still has to wait for the window to go.
  return true;
}

}  // namespace tuffin::test
