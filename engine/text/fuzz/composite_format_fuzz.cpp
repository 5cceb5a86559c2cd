// Format strings come from content (localised texts), so any text must either
// format or throw FormatError, and the UTF-8 helpers must accept any bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/composite_format.h"
#include "engine/text/text_case.h"
#include "engine/text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  try {
    static_cast<void>(engine::CompositeFormat(text, -12345, 3.75, 0.1f, "Жук", true,
                                              std::uint64_t{1} << 63, engine::Vec3(1, 2, 3), 'x',
                                              std::int8_t{-1}));
  } catch (const engine::FormatError&) {
    // expected for malformed formats
  }

  const std::size_t units = engine::Utf16Length(text);
  const std::size_t limit = size > 0 ? data[0] : 0;
  const std::string_view truncated = engine::TruncateUtf16(text, limit);
  if (engine::Utf16Length(truncated) > limit || truncated.size() > text.size()) std::abort();
  if (engine::IsValidUtf8(text) && engine::Utf16Length(engine::ToUpperInvariant(text)) != units)
    std::abort();
  static_cast<void>(engine::ToLowerInvariant(text));
  static_cast<void>(engine::ToAsciiBytes(text));
  static_cast<void>(engine::CompareOrdinalIgnoreCase(text, truncated));
  return 0;
}
