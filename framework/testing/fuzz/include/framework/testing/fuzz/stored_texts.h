#pragma once

// Fuzz input as stored or handed-over texts, and what a restore must leave in the store.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/serialize/json_error.h"
#include "framework/services/core/des_cbc_cipher.h"

namespace Zarn::fuzz {

// A fuzz input as a text to restore: the first byte picks the road, the rest is the text, taken as
// it is or, for an odd first byte, as plain text enciphered first, so that the reading behind the
// cipher is reached too. nullopt for the empty input.
// Support dumps and cloud saves travel enciphered with the standard key.
[[nodiscard]] std::optional<std::string> DumpTextFromInput(const std::uint8_t* data,
                                                           std::size_t size);
// Stored values are enciphered with this device's key.
[[nodiscard]] std::optional<std::string> StoredTextFromInput(const std::uint8_t* data,
                                                             std::size_t size);

// Runs `read`, letting the cipher's and the JSON utility's errors pass: they are how a bad text
// is refused. Any other exception escapes, for libFuzzer to report.
template <class Read>
void IgnoreCipherAndJsonErrors(Read&& read) {
  try {
    read();
  } catch (const Core::Security::CryptoError&) {
  } catch (const engine::JsonError&) {
  }
}

// A record a restore wrote must be one a later load reads: a plain file key holding a text that
// deciphers with this device's key. Gives the plain text; anything else ends the run as a crash.
std::string RequireReadableRecord(std::string_view key, std::string_view value);

}  // namespace Zarn::fuzz
