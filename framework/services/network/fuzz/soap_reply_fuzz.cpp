// The support service's reply is outside input: judging it must never crash, and acceptance
// needs at least the word the service answers with. The reply reaches the judge as the runner
// hands it over: the body read as text, by its byte-order mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/file.h"
#include "framework/services/network/add_comments_request_runner.h"

namespace {

// The text with its numeric character references to ASCII characters written out, so that
// "t&#x72;ue", which XML reads as "true", shows the word too.
std::string WithCharacterReferencesDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "&#") {
      const bool hex = i + 2 < text.size() && (text[i + 2] == 'x' || text[i + 2] == 'X');
      std::size_t end = i + (hex ? 3 : 2);
      unsigned long value = 0;
      while (end < text.size() && value < 0x110000) {
        const char c = text[end];
        const int digit = (c >= '0' && c <= '9')          ? c - '0'
                          : hex && (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : hex && (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                          : -1;
        if (digit < 0) break;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
        ++end;
      }
      if (end < text.size() && text[end] == ';' && value > 0 && value < 0x80) {
        decoded.push_back(static_cast<char>(value));
        i = end;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply = engine::File::DecodeText(std::span(data, size));
  if (Zarn::Brimwell::IsAcceptedReply(reply) &&
      WithCharacterReferencesDecoded(reply).find("true") == std::string::npos) {
    std::abort();
  }
  return 0;
}
