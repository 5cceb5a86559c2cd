// Feeds arbitrary bytes to the clip and controller readers (the controller reader also compiles
// what it accepts): every bad input must end as AnimationError, never as a crash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/animation/animation_error.h"
#include "engine/animation/animator_json.h"
#include "engine/reflect/type_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::TypeRegistry registry;
  try {
    engine::ReadAnimationClip(text, "fuzz.anim.json");
  } catch (const engine::AnimationError&) {
  }
  // Clip references resolve to the input itself read as a clip, so both readers meet it.
  const engine::ClipSource clips = [text](std::string_view) {
    return engine::ReadAnimationClip(text, "ref.anim.json");
  };
  try {
    engine::ReadAnimatorGraph(text, "fuzz.controller.json", registry, clips);
  } catch (const engine::AnimationError&) {
  }
  return 0;
}
