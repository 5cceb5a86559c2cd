#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// Content kept as its bytes: an encoded picture, a record, a text. The bytes never change.
class TextAsset : public Object {
 public:
  explicit TextAsset(std::vector<std::uint8_t> bytes, std::string name = {})
      : Object(std::move(name)), _bytes(std::move(bytes)) {}
  TextAsset(const TextAsset& other) = default;

  std::span<const std::uint8_t> bytes() const { return _bytes; }
  // The bytes as text (UTF-8 as stored).
  std::string_view text() const {
    return {reinterpret_cast<const char*>(_bytes.data()), _bytes.size()};
  }

  std::string_view typeName() const override { return "TextAsset"; }

 private:
  std::vector<std::uint8_t> _bytes;
};

}  // namespace engine
