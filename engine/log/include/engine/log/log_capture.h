#pragma once

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/log/log.h"

namespace engine {

// Records every log line written while it exists, from any thread. Used by tests to expect or
// forbid messages; it does not silence stderr (see Log::SetStderrEnabled).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> Records() const;
  // True when a record of that level contains the text.
  bool Contains(LogLevel level, std::string_view substring) const;
  std::size_t Count(LogLevel level) const;
  void Clear();

 private:
  void Append(const LogRecord& record);

  mutable std::mutex _mutex;
  std::vector<LogRecord> _records;
  Log::SinkId _sinkId;
};

}  // namespace engine
