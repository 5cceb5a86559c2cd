#pragma once

// The two files of a language table.
//
// languages.json: {"languages": [{"name": "English", "code": "en"}, {"name": "Русский",
// "code": "ru"}]}. Names and codes must be present, unique and not empty; a code is letters,
// digits, '-' and '_'. Unknown keys are refused.
//
// terms.csv: comma-separated values (RFC 4180: fields in double quotes may hold commas, line
// breaks and doubled quotes; lines end with LF or CRLF; a UTF-8 byte-order mark is skipped).
// The first row names the columns: the term, then one language code per column. Each further
// row is a term and its texts; a missing or empty cell is no translation. A code the languages
// do not list, a repeated term, an empty term or a row with more cells than the header is
// refused.
//
// A refused file is not loaded at all; the log names the file and the place.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/localization/language_table.h"

namespace engine {

class LanguageTableReader {
 public:
  static constexpr std::size_t kMaxLanguagesBytes = 64u << 10;
  static constexpr std::size_t kMaxTermsBytes = 8u << 20;
  static constexpr std::size_t kMaxLanguages = 256;
  static constexpr std::size_t kMaxTerms = 100'000;
  static constexpr std::size_t kMaxCellBytes = 64u << 10;
  static constexpr std::size_t kMaxCodeBytes = 16;

  static std::optional<std::vector<LanguageInfo>> ParseLanguages(std::string_view json,
                                                                 std::string_view fileName);
  // Fills `table` (which lists the languages already) from the CSV text; false when refused,
  // and then the table has no terms.
  static bool ReadTerms(std::string_view csv, std::string_view fileName, LanguageTable& table);
};

}  // namespace engine
