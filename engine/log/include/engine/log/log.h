#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

// "Info", "Warning", "Error" or "Exception".
std::string_view ToString(LogLevel level);

// what() of the exception, whatever its type; "Unknown exception" for a thrown value that is not
// a std::exception. `error` must not be null.
std::string ExceptionMessage(const std::exception_ptr& error);

// The object a line is about, shown after the message ("<Type> '<name>' (id N)"). The layer that
// knows engine objects makes it (engine::LogContextOf, engine/core); an empty one shows nothing.
struct LogContext {
  std::string description;
};

struct LogRecord {
  LogLevel level;
  std::string message;
  std::string context;  // what the line is about; empty when it is about nothing in particular

  // What a line shows: the message, then "(context: <context>)" when there is one.
  std::string Text() const;
};

// The engine log. Every call is thread-safe and delivers the record to every sink, one record at a
// time, in call order. Sinks may log or add and remove sinks from inside a call; a sink removed
// while a record is being delivered receives nothing more, and RemoveSink returns only once no
// other thread is still inside that sink.
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // The same about one object.
  static void Info(std::string_view message, const LogContext& context);
  static void Warning(std::string_view message, const LogContext& context);
  static void Error(std::string_view message, const LogContext& context);
  // The engine's unhandled-exception log: writes what() of the exception (whatever its type) at
  // Exception level. Exceptions not derived from std::exception are written as "Unknown exception".
  static void Exception(std::exception_ptr error);
  static void Write(LogLevel level, std::string_view message, const LogContext& context = {});

  using SinkId = std::uint64_t;
  using Sink = std::function<void(const LogRecord&)>;
  static SinkId AddSink(Sink sink);
  static void RemoveSink(SinkId id);

  // The default sink writes "[Level] <text>" lines to stderr (LogRecord::Text); tests turn it off.
  static void SetStderrEnabled(bool enabled);
  static bool IsStderrEnabled();
};

}  // namespace engine
