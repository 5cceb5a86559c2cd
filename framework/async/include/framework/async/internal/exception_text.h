#pragma once

#include <exception>
#include <string>

namespace Zarn::Core::Asyncs::Internal {

// The text the planner logs for an exception: its message, or "Unknown exception" for a thrown
// value that is not a std::exception.
std::string ExceptionText(const std::exception_ptr& error);

}  // namespace Zarn::Core::Asyncs::Internal
