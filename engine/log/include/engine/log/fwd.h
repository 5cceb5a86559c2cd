#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Log;
struct LogContext;
struct LogRecord;
class LogCapture;

}  // namespace engine
