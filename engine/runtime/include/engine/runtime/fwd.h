#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class MainThreadContext;
class Workers;
class RandomStream;
class Random;
class MachineClock;
class TimeSpan;
class DateTime;
class Guid;
template <class T>
class Task;
template <class T>
class TaskCompletionSource;
class TaskCanceledError;

}  // namespace engine
