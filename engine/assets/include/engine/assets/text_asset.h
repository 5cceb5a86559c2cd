#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A file's bytes as an asset (catalog type "Text"): data the game parses itself.
class TextAsset final : public Object {
 public:
  TextAsset(std::string name, std::vector<std::uint8_t> bytes);

  std::string_view typeName() const override { return "TextAsset"; }

  std::span<const std::uint8_t> bytes() const { return _bytes; }
  // The bytes as UTF-8 text, without a leading byte-order mark.
  std::string_view text() const;

 private:
  std::vector<std::uint8_t> _bytes;
};

}  // namespace engine
