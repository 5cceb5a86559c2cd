// Skeleton files come from content: any bytes must either load into a description that keeps
// its own rules (limits, durations, events inside their animation) or be refused with a log line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/log/log.h"
#include "engine/skeletal/skeletal_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  static_cast<void>(quiet);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<engine::SkeletalDataDesc> desc = engine::SkeletalJson::Parse(text, "fuzz");
  if (!desc) return 0;
  if (desc->animations.size() > engine::SkeletalJson::kMaxAnimations) std::abort();
  for (const engine::SkeletalAnimationData& animation : desc->animations) {
    if (!(animation.duration >= 0.0f)) std::abort();
    for (const engine::SkeletalEventData& event : animation.events) {
      if (event.time < 0.0f || event.time > animation.duration) std::abort();
    }
  }
  return 0;
}
