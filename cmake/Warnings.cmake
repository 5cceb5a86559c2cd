# Project-wide warning policy: warnings are errors in our own code.
# Third-party headers come in as SYSTEM includes, so they are exempt.
add_library(tuffin_warnings INTERFACE)
target_compile_options(tuffin_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
