// The support service's reply is outside input: judging it must never crash, and acceptance
// needs at least the word the service answers with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/services/network/add_comments_request_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  if (Zarn::Brimwell::IsAcceptedReply(reply) && reply.find("true") == std::string_view::npos) {
    std::abort();
  }
  return 0;
}
