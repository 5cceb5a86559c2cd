/*
 * Buffers log records through a sink that is registered for as long as the object lives. Append
 * runs on whichever thread logs, so it and the readers share a mutex. Log::RemoveSink waits for
 * other threads to leave the sink, so the buffer outlives the last Append.
 */
#include "engine/log/log_capture.h"

#include <algorithm>

namespace engine {

// The id is declared last, so the mutex and the buffer already exist when the sink is registered
// and another thread may call it.
LogCapture::LogCapture()
    : _sinkId(Log::AddSink([this](const LogRecord& record) { Append(record); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(_sinkId); }

void LogCapture::Append(const LogRecord& record) {
  std::lock_guard lock(_mutex);
  _records.push_back(record);
}

// Returns a copy, so the caller can go through it without the lock while logging continues.
std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(_mutex);
  return _records;
}

// Searches the message alone; text in a record's context is not found.
bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
  std::lock_guard lock(_mutex);
  return std::any_of(_records.begin(), _records.end(), [&](const LogRecord& record) {
    return record.level == level && record.message.find(substring) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(_mutex);
  return static_cast<std::size_t>(
      std::count_if(_records.begin(), _records.end(),
                    [&](const LogRecord& record) { return record.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(_mutex);
  _records.clear();
}

}  // namespace engine
