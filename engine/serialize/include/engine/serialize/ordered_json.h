#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Parses JSON text into a document that keeps every object's members in the order the text gives
// them, in time linear in the text: a member whose key came before replaces that member's value
// in its place, as nlohmann::ordered_json::parse does, but without its look-up of every new key
// among the members read so far (which makes an object of n members cost n^2). Text that is not
// JSON throws nlohmann::json::parse_error with the byte it stopped at, and a number beyond every
// number type nlohmann::json::out_of_range, as nlohmann's own parse does.
nlohmann::ordered_json ParseOrderedJson(std::string_view text);

}  // namespace engine
