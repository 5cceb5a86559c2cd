#pragma once

#include <string>
#include <string_view>

#include "engine/platform/web_transfer.h"

namespace engine::detail {

// Takes one header line of a response as the server sent it. A status line starts the header
// list over (each redirect or interim response has its own), folded lines continue the last
// value, and lines without a colon are ignored.
void AddResponseHeaderLine(std::string_view line, HeaderList& headers, std::string& statusLine);

}  // namespace engine::detail
