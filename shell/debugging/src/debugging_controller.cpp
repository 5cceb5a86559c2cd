/*
 * Puts the controller's configuration into the engine's DebuggingState, where the static logging
 * and platform calls read it, and answers whether debug tools should show. Initialize fills that
 * state, so until it runs those calls use their fallbacks and lines are written. A line takes one
 * of two paths: DebuggingController::Log goes through Write, which moves to the main thread before
 * it reads the configuration, while a ThreadLog checks the shared atomic switch on the calling
 * thread.
 */
#include "shell/debugging/debugging_controller.h"

#include <string>

#include "debugging_state.h"
#include "engine/core/engine_context.h"
#include "engine/log/log.h"
#include "engine/runtime/main_thread_context.h"
#include "framework/services/core/build_types.h"

namespace TuffinWickley::Debugging {

void DebuggingController::Initialize() {
  detail::DebuggingState& state = engine::EngineContext::Required().Get<detail::DebuggingState>();
  state.config = _debuggingConfig;
  const DebuggingConfig* config = _debuggingConfig.get();
  // Stores into the existing atomic instead of replacing the pointer, so a ThreadLog made before
  // this call follows the new value too.
  state.showLogs->store(config == nullptr || config->ShowLogs());
  if (!_debuggingConfig) {
    engine::Log::Error("DebuggingController: no debugging configuration; logging stays on");
  }
  // IsDebug reads the configuration back from the state, so this has to come after state.config is
  // set.
  if (engine::SceneObject* console = _debugConsole.get()) console->SetActive(IsDebug());
}

bool DebuggingController::IsDebug() const {
  const DebuggingConfig* config = debuggingConfig();
  const bool onRelease =
      config != nullptr ? config->IsDebugOnRelease() : DebuggingConfig::kDefaultIsDebugOnRelease;
  const Configs::Common::BuildInfoConfig* build = _buildInfo.get();
  // The release flag is enough by itself, even with no build info. Without it only build type
  // Debug gives true, so missing build info gives false.
  return onRelease ||
         (build != nullptr && build->buildInfo().buildType == Zarn::Core::App::BuildType::Debug);
}

const DebuggingConfig* DebuggingController::debuggingConfig() {
  // Logging may happen anywhere, even outside an engine or before the shell is installed.
  const engine::EngineContext* context = engine::EngineContext::Current();
  if (context == nullptr) return nullptr;
  const detail::DebuggingState* state = context->Find<detail::DebuggingState>();
  return state != nullptr ? state->config.get() : nullptr;
}

engine::RuntimePlatform DebuggingController::GetDebugPlatform() {
  const DebuggingConfig* config = debuggingConfig();
  return config != nullptr ? config->Platform() : DebuggingConfig::kDefaultPlatform;
}

namespace {

std::string SenderLine(std::string_view sender, std::string_view message) {
  std::string line;
  // The 3 covers the two brackets and the space: "Saves" and "loaded" need 5 + 6 + 3 = 14
  // characters.
  line.reserve(sender.size() + message.size() + 3);
  line.append("[").append(sender).append("] ").append(message);
  return line;
}

}  // namespace

void DebuggingController::Log(std::string_view message) { Write(message); }

void DebuggingController::Log(std::string_view sender, std::string_view message) {
  Write(SenderLine(sender, message));
}

ThreadLog DebuggingController::ThreadLogging() {
  const engine::EngineContext* context = engine::EngineContext::Current();
  const detail::DebuggingState* state =
      context != nullptr ? context->Find<detail::DebuggingState>() : nullptr;
  return ThreadLog(state != nullptr ? state->showLogs : nullptr);
}

void ThreadLog::Log(std::string_view message) const {
  if (_showLogs != nullptr && !_showLogs->load()) return;
  engine::Log::Info(message);
}

void ThreadLog::Log(std::string_view sender, std::string_view message) const {
  // Checked before SenderLine, so a line that is switched off builds no string.
  if (_showLogs != nullptr && !_showLogs->load()) return;
  engine::Log::Info(SenderLine(sender, message));
}

void DebuggingController::Write(std::string_view line) {
  // The configuration in use belongs to the engine, which only the main thread may read. A line
  // logged on another thread (a task's continuation) is decided and written there, at the start
  // of the next frame.
  engine::MainThreadContext& mainThread = engine::MainThreadContext::Current();
  if (!mainThread.IsMainThread()) {
    // The view may not outlive the caller, so the task owns a copy of the text. Write then runs
    // again on the main thread and passes this branch by.
    mainThread.Post([text = std::string(line)] { Write(text); });
    return;
  }
  const DebuggingConfig* config = debuggingConfig();
  if (config != nullptr && !config->ShowLogs()) return;
  engine::Log::Info(line);
}

}  // namespace TuffinWickley::Debugging
