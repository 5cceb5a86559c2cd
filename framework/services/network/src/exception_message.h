#pragma once

#include <exception>
#include <string>

namespace Zarn::Core::detail {

// what() of any exception, or "Unknown exception".
inline std::string ExceptionMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace Zarn::Core::detail
