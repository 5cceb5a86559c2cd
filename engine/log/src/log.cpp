#include "engine/log/log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
  Log::SinkId id;
  Log::Sink sink;
  bool removed = false;
};

// Delivery holds a recursive mutex so that records never interleave, a sink can log again from
// the same thread, and RemoveSink cannot return while another thread is still calling the sink
// (a LogCapture on the stack may be destroyed right after).
struct LogState {
  std::recursive_mutex mutex;
  std::vector<std::shared_ptr<SinkEntry>> sinks;
  Log::SinkId nextId = 1;
  std::atomic<bool> stderrEnabled{true};
};

LogState& State() {
  // Leaked on purpose: logging must keep working from static destructors and late threads.
  static LogState* state = new LogState();
  return *state;
}

void WriteToStderr(const LogRecord& record) {
  std::string line;
  line.reserve(record.message.size() + record.context.size() + 32);
  line += '[';
  line += ToString(record.level);
  line += "] ";
  line += record.Text();
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::string ExceptionMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Exception:
      return "Exception";
  }
  return "Unknown";
}

std::string LogRecord::Text() const {
  if (context.empty()) return message;
  return message + " (context: " + context + ")";
}

void Log::Write(LogLevel level, std::string_view message, const LogContext& context) {
  LogState& state = State();
  const LogRecord record{level, std::string(message), context.description};
  std::lock_guard lock(state.mutex);
  if (state.stderrEnabled.load(std::memory_order_relaxed)) {
    WriteToStderr(record);
  }
  // A snapshot, so sinks may add or remove sinks while the record is delivered.
  const auto snapshot = state.sinks;
  for (const auto& entry : snapshot) {
    if (entry->removed) {
      continue;
    }
    try {
      entry->sink(record);
    } catch (...) {
      // A failing sink must not take logging (or the caller) down with it.
    }
  }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::Info(std::string_view message, const LogContext& context) {
  Write(LogLevel::Info, message, context);
}
void Log::Warning(std::string_view message, const LogContext& context) {
  Write(LogLevel::Warning, message, context);
}
void Log::Error(std::string_view message, const LogContext& context) {
  Write(LogLevel::Error, message, context);
}

void Log::Exception(std::exception_ptr error) {
  if (!error) {
    Write(LogLevel::Error, "Log::Exception called without an exception");
    return;
  }
  Write(LogLevel::Exception, ExceptionMessage(error));
}

Log::SinkId Log::AddSink(Sink sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  const SinkId id = state.nextId++;
  state.sinks.push_back(std::make_shared<SinkEntry>(SinkEntry{id, std::move(sink)}));
  return id;
}

void Log::RemoveSink(SinkId id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  for (auto it = state.sinks.begin(); it != state.sinks.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->removed = true;
      state.sinks.erase(it);
      return;
    }
  }
}

void Log::SetStderrEnabled(bool enabled) {
  State().stderrEnabled.store(enabled, std::memory_order_relaxed);
}

bool Log::IsStderrEnabled() { return State().stderrEnabled.load(std::memory_order_relaxed); }

}  // namespace engine
