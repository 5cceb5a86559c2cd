/*
 * Keeps raw bytes and views them as text without copying, leaving out a leading UTF-8 byte order
 * mark.
 */
#include "engine/assets/text_asset.h"

#include <utility>

namespace engine {

TextAsset::TextAsset(std::string name, std::vector<std::uint8_t> bytes)
    : Object(std::move(name)), _bytes(std::move(bytes)) {}

std::string_view TextAsset::text() const {
  std::string_view all(reinterpret_cast<const char*>(_bytes.data()), _bytes.size());
  if (all.starts_with("\xEF\xBB\xBF")) all.remove_prefix(3);
  return all;
}

}  // namespace engine
