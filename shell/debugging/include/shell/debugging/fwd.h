#pragma once

// Declarations of this module's types, for headers that only name them.

namespace TuffinWickley::Debugging {
class DebuggingConfig;
class DebuggingController;
class DebuggingObject;
class DebuggingModule;
class ThreadLog;
}  // namespace TuffinWickley::Debugging
