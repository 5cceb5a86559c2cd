#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

template <class Signature>
class Delegate;
template <class... Args>
class Event;

}  // namespace engine
