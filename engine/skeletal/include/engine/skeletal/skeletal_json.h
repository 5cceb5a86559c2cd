#pragma once

// Skeleton files (*.skel.json):
//   {"bounds": {"x": -1, "y": 0, "width": 2, "height": 3},
//    "skins": ["default"],
//    "atlasMaterials": ["materials/hero"],
//    "defaultMix": 0.1,
//    "animations": [{"name": "idle", "duration": 1.5,
//                    "events": [{"name": "step", "time": 0.5, "int": 1, "float": 0.5,
//                                "string": "foot"}]}]}
// Every key is optional except an animation's name and duration and an event's name and time.
// Unknown keys, values of the wrong type, negative or endless durations, events outside their
// animation, repeated animation names and files past the limits are refused: the whole file is
// not loaded and the log names the file and the key path.

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/skeletal/skeletal_data.h"

namespace engine {

class SkeletalJson {
 public:
  static constexpr std::size_t kMaxBytes = 1u << 20;
  static constexpr std::size_t kMaxAnimations = 1024;
  static constexpr std::size_t kMaxEventsPerAnimation = 4096;
  static constexpr std::size_t kMaxSkins = 256;
  static constexpr std::size_t kMaxMaterials = 64;
  static constexpr std::size_t kMaxNameBytes = 256;

  static std::optional<SkeletalDataDesc> Parse(std::string_view text, std::string_view fileName);
};

}  // namespace engine
