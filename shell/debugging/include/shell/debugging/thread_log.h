#pragma once

#include <atomic>
#include <memory>
#include <string_view>
#include <utility>

namespace TuffinWickley::Debugging {

// The game's logging call for work that runs off the main thread, such as a task's continuation
// on a worker, which may not read the engine. DebuggingController::ThreadLogging makes one on the
// main thread; it shares the switch that the debugging controller sets from the configuration's
// `showLogs` whenever it sets the configuration, so a line logged through it is decided on the
// calling thread, when it is logged, and goes straight to the engine log, which any thread may
// write. Copies share the switch, which outlives its engine: a late line is still decided by
// the configuration of the engine that started the work.
class ThreadLog {
 public:
  // Writes the message at Info level unless the switch is off.
  void Log(std::string_view message) const;
  // The same as "[" + sender + "] " + message.
  void Log(std::string_view sender, std::string_view message) const;

 private:
  friend class DebuggingController;
  // Null: no configuration can turn it off (no engine, or no debugging module).
  explicit ThreadLog(std::shared_ptr<const std::atomic<bool>> showLogs)
      : _showLogs(std::move(showLogs)) {}

  std::shared_ptr<const std::atomic<bool>> _showLogs;
};

}  // namespace TuffinWickley::Debugging
