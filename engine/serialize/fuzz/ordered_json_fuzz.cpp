// Feeds arbitrary text to ParseOrderedJson beside nlohmann's own ordered parse: both take it and
// give the same document, members in the same order and repeated keys resolved alike, or both
// refuse it alike, at the same byte. Inputs are kept small, as the ordered parse it is checked
// against takes the square of an object's size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/serialize/ordered_json.h"
#include "engine/testing/fuzz/checks.h"

namespace {

constexpr std::size_t kMaxInput = 16 * 1024;

// The document's text, or the error's id and the byte the parse stopped at.
struct Parsed {
  std::optional<std::string> dump;
  int error = 0;
  std::size_t failedAt = 0;
};

template <class Parse>
Parsed Attempt(Parse parse) {
  Parsed result;
  try {
    // Invalid UTF-8 in strings is replaced, so that both dumps compare.
    result.dump = parse().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  } catch (const nlohmann::json::parse_error& error) {
    result.error = error.id;
    result.failedAt = error.byte;
  } catch (const nlohmann::json::exception& error) {
    result.error = error.id;  // a number too large for any number type
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Parsed linear = Attempt([&] { return engine::ParseOrderedJson(text); });
  const Parsed reference =
      Attempt([&] { return nlohmann::ordered_json::parse(text.begin(), text.end()); });
  engine::fuzz::Require(linear.dump == reference.dump);
  engine::fuzz::Require(linear.dump ||
                        (linear.error == reference.error && linear.failedAt == reference.failedAt));
  return 0;
}
