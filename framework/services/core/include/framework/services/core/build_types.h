/*
 * Fixed 32-bit codes for build and store, where a zero-initialised value reads as None or Unknown.
 */
#pragma once

#include <cstdint>

namespace Zarn::Core::App {

enum class BuildType : std::int32_t { None = 0, Release = 1, Debug = 2 };

enum class BuildStore : std::int32_t {
  Unknown = 0,
  GooglePlay = 1,
  AppStore = 2,
  RuStore = 3,
  AppGallery = 4
};

}  // namespace Zarn::Core::App
