#pragma once

// Invariant (culture-independent) case mapping and ordinal comparison.
//
// Mapping is Unicode's simple case mapping, from ICU: one code point to one code point in every
// script that has case (Latin, Cyrillic, Greek, Armenian, ...), so 'ß' stays 'ß' rather than
// becoming "SS". As in the invariant culture, dotless 'ı' does not upper-case and dotted 'İ' does
// not lower-case; only Turkish and Azeri rules pair them with 'I' and 'i'.

#include <string>
#include <string_view>

namespace engine {

char32_t ToUpperInvariant(char32_t codePoint);
char32_t ToLowerInvariant(char32_t codePoint);

// UTF-8 in, UTF-8 out; invalid bytes are copied unchanged.
std::string ToUpperInvariant(std::string_view utf8);
std::string ToLowerInvariant(std::string_view utf8);

// Only 'a'..'z' and 'A'..'Z' change; every other byte is copied.
std::string ToUpperAscii(std::string_view text);
std::string ToLowerAscii(std::string_view text);

// Ordinal order is the order of the UTF-16 code units, so code points above
// U+FFFF sort between U+D7FF and U+E000; invalid bytes compare as U+FFFD.
// Negative, zero or positive.
int CompareOrdinal(std::string_view a, std::string_view b);
// The same after mapping both sides to upper case.
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
