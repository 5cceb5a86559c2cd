#pragma once

#include <string_view>

namespace Zarn::Storage::detail {

// Whether the per-device key built from `identifier` with the current cipher settings deciphers
// `stored` (a stored text) into a record's JSON text. The device uses it to tell which of two
// kept identifiers the saves were made with.
bool DeviceKeyDeciphers(std::string_view identifier, std::string_view stored);

}  // namespace Zarn::Storage::detail
