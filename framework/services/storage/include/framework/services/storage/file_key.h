#pragma once

#include <string_view>

namespace Zarn::Storage {

// A key that names a file directly inside a store's folder: not empty, not "." or "..", and free
// of folder separators and control characters. Anything else could reach outside the folder.
bool IsPlainFileKey(std::string_view key);

}  // namespace Zarn::Storage
