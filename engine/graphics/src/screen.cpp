#include "engine/graphics/screen.h"

#include <stdexcept>

namespace engine {
namespace {

constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;

int gWidth = kDefaultWidth;
int gHeight = kDefaultHeight;

}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("Screen size must be positive");
  gWidth = width;
  gHeight = height;
}

void Screen::ResetForTests() {
  gWidth = kDefaultWidth;
  gHeight = kDefaultHeight;
}

}  // namespace engine
