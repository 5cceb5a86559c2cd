// Language lists come from content: any bytes load into unique, well-formed languages or are
// refused with a log line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>

#include "engine/localization/language_table_reader.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  static_cast<void>(quiet);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto languages = engine::LanguageTableReader::ParseLanguages(text, "fuzz");
  if (!languages) return 0;
  std::set<std::string> codes;
  for (const engine::LanguageInfo& language : *languages) {
    if (language.name.empty() || language.code.empty()) std::abort();
    if (!codes.insert(language.code).second) std::abort();
  }
  return 0;
}
