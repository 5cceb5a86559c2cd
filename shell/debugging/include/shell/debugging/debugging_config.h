#pragma once

#include <string_view>

#include "engine/core/object.h"
#include "engine/platform/application.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Debugging {

// Whether the debug tools show in a release build, the platform the debug tools report, and
// whether the game's logging writes.
class DebuggingConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Debugging.DebuggingConfig";
  static void Describe(engine::TypeBuilder<DebuggingConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  // A new asset's values; also what the game reads while no configuration is in use.
  static constexpr bool kDefaultIsDebugOnRelease = false;
  static constexpr engine::RuntimePlatform kDefaultPlatform = engine::RuntimePlatform::Android;
  static constexpr bool kDefaultShowLogs = true;

  // Nothing reads it.
  bool IsDebug() const { return isDebug; }
  bool IsDebugOnRelease() const { return isDebugOnRelease; }
  engine::RuntimePlatform Platform() const { return platform; }
  bool ShowLogs() const { return showLogs; }

 private:
  bool isDebug = true;
  bool isDebugOnRelease = kDefaultIsDebugOnRelease;
  engine::RuntimePlatform platform = kDefaultPlatform;
  bool showLogs = kDefaultShowLogs;
};

}  // namespace TuffinWickley::Debugging
