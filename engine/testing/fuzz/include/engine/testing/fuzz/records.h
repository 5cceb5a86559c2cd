#pragma once

// Fuzz input read as the serialised fields of a component or setting, as scenes carry them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/serialize/json_error.h"
#include "engine/serialize/json_utility.h"

namespace engine::fuzz {

// The fuzzer's bytes as the text a record reader takes.
[[nodiscard]] inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Reads a record over `target`'s fields as a scene load does. Most inputs are no record at all,
// and the reader's JsonError is its answer to them, not a finding: false then. Any other exception
// escapes, for libFuzzer to report.
template <class T>
bool TryLoadRecord(std::string_view text, T& target) {
  try {
    JsonUtility::FromJsonOverwrite(text, target);
    return true;
  } catch (const JsonError&) {
    return false;
  }
}

}  // namespace engine::fuzz
