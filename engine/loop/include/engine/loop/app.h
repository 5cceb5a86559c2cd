#pragma once

namespace engine {

// Application settings the loop reads; each engine has its own.
class App {
 public:
  static constexpr int kDefaultTargetFrameRate = 60;

  // Headless frames step by exactly 1 / targetFrameRate seconds.
  static int targetFrameRate();
  // 0 or less means the default.
  static void SetTargetFrameRate(int framesPerSecond);
  static double frameTime() { return 1.0 / targetFrameRate(); }
};

}  // namespace engine
