// Feeds arbitrary response header blocks (web replies) through the header parser, line by line
// as libcurl delivers them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../src/response_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  engine::HeaderList headers;
  std::string statusLine;
  std::size_t start = 0;
  while (start < block.size()) {
    std::size_t end = block.find('\n', start);
    end = end == std::string_view::npos ? block.size() : end + 1;
    engine::detail::AddResponseHeaderLine(block.substr(start, end - start), headers,
                                                   statusLine);
    start = end;
  }
  return 0;
}
