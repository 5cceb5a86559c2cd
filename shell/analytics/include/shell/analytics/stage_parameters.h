#pragma once

// The extras a minigame adds to its stage events (a round number under "Round"): values by
// name, in the order their names were first set, each keeping its exact kind. Analytics takes
// text, 32-bit integers and floats, decimals and bools; the other kinds are kept apart so that
// they can be told from those and skipped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/services/analytics/decimal.h"

namespace TuffinWickley::Controllers {

// A value of a kind analytics has no parameter for (a position, a list), named by its kind.
struct OtherStageValue {
  std::string kind;
  friend bool operator==(const OtherStageValue&, const OtherStageValue&) = default;
};

// No value (monostate), text, 32-bit and 64-bit integers, 32-bit and 64-bit floats, a decimal,
// a bool, or another kind.
using StageValue = std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float,
                                double, Zarn::Analytics::Decimal, bool, OtherStageValue>;

class StageParameters {
 public:
  using Entry = std::pair<std::string, StageValue>;
  using const_iterator = std::vector<Entry>::const_iterator;

  // Sets the value of `name`: a new name goes last, a name already present keeps its place.
  StageParameters& Set(std::string_view name, StageValue value);
  // Text; a null pointer is no value. Without it a string literal would become a bool.
  StageParameters& Set(std::string_view name, const char* value);

  // Null when absent.
  const StageValue* Find(std::string_view name) const;

  std::size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
};

}  // namespace TuffinWickley::Controllers
