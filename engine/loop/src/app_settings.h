#pragma once

#include "engine/loop/app.h"

namespace engine::detail {

// The application settings of one engine; the engine makes them when it is made.
struct AppSettings {
  int targetFrameRate = App::kDefaultTargetFrameRate;
};

}  // namespace engine::detail
