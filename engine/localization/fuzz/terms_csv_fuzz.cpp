// Term tables come from content: any bytes either fill the table whole or leave it empty, with
// a log line, and nothing outlives its engine.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/localization/language_table.h"
#include "engine/localization/language_table_reader.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  static_cast<void>(quiet);
  engine::Engine engine;  // the table is an engine object
  engine::LanguageTable table;
  table.AddLanguage({"English", "en"});
  table.AddLanguage({"Русский", "ru"});
  table.AddLanguage({"العربية", "ar"});
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool read = engine::LanguageTableReader::ReadTerms(text, "fuzz", table);
  if (!read && table.termCount() != 0) std::abort();
  if (table.termCount() > engine::LanguageTableReader::kMaxTerms) std::abort();
  return 0;
}
