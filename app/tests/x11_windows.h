#pragma once

// The X display's top-level windows, for tests of the game's window (the display DISPLAY names).
// Kept apart from the tests: Xlib's macros clash with GoogleTest's names.

#include <cstdint>
#include <string>

namespace tuffin::test {

// The top-level window titled `title`, or 0 (also when the display cannot be opened).
std::uint64_t FindTopLevelWindow(const std::string& title);

// Asks `window` to close the way a window manager's close button does (WM_DELETE_WINDOW); false
// when the display cannot be opened.
bool AskWindowToClose(std::uint64_t window);

}  // namespace tuffin::test
