#pragma once

#include <optional>
#include <string>

namespace engine::detail {

// The video drivers SDL is to try, comma-separated in SDL's order: those that reach a display a
// person looks at. SDL would otherwise fall back to its offscreen or dummy driver and "show" a
// window nobody sees. Nullopt when SDL_VIDEODRIVER names the drivers (a benchmark may want the
// offscreen one); empty when SDL has no driver left to try.
std::optional<std::string> DisplayDriversToTry();

// Why no window could be opened on the drivers DisplayDriversToTry gave.
std::string NoDisplayReason();

}  // namespace engine::detail
