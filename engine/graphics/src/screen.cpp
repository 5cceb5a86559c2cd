/*
 * Reads and sets the screen size held in the shared graphics state.
 */
#include "engine/graphics/screen.h"

#include <stdexcept>

#include "graphics_state.h"

namespace engine {

int Screen::width() { return detail::Graphics().screenWidth; }
int Screen::height() { return detail::Graphics().screenHeight; }

void Screen::SetResolution(int width, int height) {
  // Checked before either field is written, so a rejected size leaves both unchanged.
  if (width <= 0 || height <= 0) throw std::invalid_argument("Screen size must be positive");
  detail::GraphicsState& state = detail::Graphics();
  state.screenWidth = width;
  state.screenHeight = height;
}

}  // namespace engine
