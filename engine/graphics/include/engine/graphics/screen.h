#pragma once

namespace engine {

// The size of the screen in pixels, one per engine (the graphics module keeps it). Headless runs
// use 1920 x 1080 unless content or a test sets another size. Main thread only.
class Screen {
 public:
  static int width();
  static int height();
  // Both must be positive (std::invalid_argument otherwise).
  static void SetResolution(int width, int height);
};

}  // namespace engine
