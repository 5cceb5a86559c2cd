#pragma once

#include <nlohmann/json.hpp>

namespace engine::detail {

using Json = nlohmann::ordered_json;

// The parsed text of a ContentDocument.
struct ContentJson {
  Json value;
};

}  // namespace engine::detail
