# Project-wide warning policy: warnings are errors in our own code (COMPILE_WARNING_AS_ERROR on
# every target). Third-party headers come in as SYSTEM includes, so they are exempt.
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
add_library(tuffin_warnings INTERFACE)
target_compile_options(tuffin_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)

# GCC 12's optimiser reports "may be used uninitialized" inside std::optional, std::variant and
# std::shared_ptr copies where every path initialises them, so optimised builds leave that one
# warning out; Debug builds (the sanitizer preset) keep it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tuffin_warnings INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-maybe-uninitialized>)
endif()
