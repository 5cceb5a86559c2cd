#include "engine/loop/app.h"

namespace engine {
namespace {

int& TargetFrameRate() {
  static int rate = App::kDefaultTargetFrameRate;
  return rate;
}

}  // namespace

int App::targetFrameRate() { return TargetFrameRate(); }

void App::SetTargetFrameRate(int framesPerSecond) {
  TargetFrameRate() = framesPerSecond > 0 ? framesPerSecond : kDefaultTargetFrameRate;
}

void App::ResetForTests() { TargetFrameRate() = kDefaultTargetFrameRate; }

}  // namespace engine
