/*
 * Gives storages a Move built from their own Exists, Read, Write and Delete, which refuses a
 * target name already taken.
 */
#include "framework/services/storage/storage.h"

#include <system_error>

#include "engine/platform/file_error.h"

namespace Zarn::Storage {

void IStorage::Move(std::string_view from, std::string_view to) {
  if (Exists(to)) {
    throw engine::FileError("Will not move a value over", std::string(to),
                            std::make_error_code(std::errc::file_exists));
  }
  // Written before the source is deleted, so a write that throws leaves the value where it was.
  Write(to, Read(from));
  Delete(from);
}

}  // namespace Zarn::Storage
