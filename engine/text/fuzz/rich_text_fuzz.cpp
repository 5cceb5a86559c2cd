// Localised texts come from content: any bytes must parse into runs that keep every character
// that is not a tag, and right-to-left fixing must accept any text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text/rich_text.h"
#include "engine/text/right_to_left.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t length = 0;
  for (const engine::RichTextRun& run : engine::RichText::Parse(text)) {
    if (run.text.empty()) std::abort();
    if (!(run.style.size >= 0.0f && run.style.size <= engine::RichText::kMaxSize)) std::abort();
    length += run.text.size();
  }
  if (length > text.size()) std::abort();
  if (engine::RichText::StripTags(text).size() != length) std::abort();

  const int lineLength = size > 0 ? data[0] % 16 : 0;
  static_cast<void>(engine::FixRightToLeft(text, {lineLength, size % 2 == 0}));
  return 0;
}
