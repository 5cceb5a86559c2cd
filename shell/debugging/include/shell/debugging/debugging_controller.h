#pragma once

#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/platform/application.h"
#include "engine/reflect/type_builder.h"
#include "shell/configs/build_info_config.h"
#include "shell/controllers/controller.h"
#include "shell/debugging/debugging_config.h"
#include "shell/debugging/thread_log.h"

namespace TuffinWickley::Debugging {

// The first global controller: it makes its configuration the one the game's logging and the
// debug tools read, switches the debug console on in a debug build, and carries the game's
// logging call.
//
// The configuration in use lives in the engine (DebuggingModule), so every engine starts without
// one. Until Initialize gives it one, or when the content names none, everything reads a new
// configuration's values: logging writes, the debug tools follow the build type alone, and the
// debug platform is Android.
class DebuggingController : public engine::Behaviour, public Controllers::IController {
  ENGINE_COMPONENT(DebuggingController, "TuffinWickley.Debugging.DebuggingController");

 public:
  static void Describe(engine::TypeBuilder<DebuggingController>& b);

  // The configuration in use becomes this controller's; the debug console is active exactly
  // when IsDebug().
  void Initialize() override;

  // A debug build, or debug tools asked for in a release build too.
  bool IsDebug() const;

  // The configuration in use; null before the first Initialize (and once its asset is gone).
  static const DebuggingConfig* debuggingConfig();
  static engine::RuntimePlatform GetDebugPlatform();

  // The game's logging call: writes the message to the engine log (at Info level) unless the
  // configuration in use turns logging off. Any thread may log; a line logged off the main
  // thread is written by the main thread at the start of the next frame. Work that leaves the
  // main thread takes a ThreadLog with it instead, which decides and writes at once.
  static void Log(std::string_view message);
  // The same as "[" + sender + "] " + message.
  static void Log(std::string_view sender, std::string_view message);

  // Main thread only: the logging call for work that is to run on another thread, following the
  // configuration in use now and any that Initialize sets later.
  static ThreadLog ThreadLogging();

 private:
  static void Write(std::string_view line);

  engine::Ref<engine::SceneObject> _debugConsole;
  engine::Ref<DebuggingConfig> _debuggingConfig;
  engine::Ref<Configs::Common::BuildInfoConfig> _buildInfo;
};

}  // namespace TuffinWickley::Debugging
