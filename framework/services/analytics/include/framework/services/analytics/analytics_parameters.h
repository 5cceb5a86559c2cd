#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/services/analytics/decimal.h"

namespace Zarn::Analytics {

// The value of one event parameter: null text (monostate), text, 32-bit integer, 32-bit float,
// decimal or boolean. Each keeps its own kind, so a lookup must ask for the kind it was added as.
using AnalyticsParamValue =
    std::variant<std::monostate, std::string, std::int32_t, float, Decimal, bool>;

// The parameters of one event by name. Names are unique; enumeration follows the order in
// which the parameters were added, which is the order adapters pass them on in.
class AnalyticsParameters {
 public:
  using Entry = std::pair<std::string, AnalyticsParamValue>;
  using const_iterator = std::vector<Entry>::const_iterator;

  // Throws DuplicateKeyError naming the parameter when the name is already present.
  void Add(std::string name, AnalyticsParamValue value);
  // Null when absent.
  const AnalyticsParamValue* Find(std::string_view name) const;
  // False when the name is absent.
  bool Remove(std::string_view name);

  std::size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
};

}  // namespace Zarn::Analytics
