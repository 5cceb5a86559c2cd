#pragma once

// An in-memory store for fuzz targets: nothing touches the disk. Every instance reads and writes
// one process-wide map, so the store a factory makes later still sees what an earlier one wrote,
// as files on a device would. A fuzz target runs one engine for its whole process (see
// MemoryStoreEngine), which is what makes one map for the process right here; the game and the
// tests keep their stores in their engine.

#include <map>
#include <string>
#include <string_view>

#include "framework/services/storage/storage.h"

namespace Zarn::fuzz {

class SharedMemoryStorage final : public Storage::IStorage {
 public:
  using Map = std::map<std::string, std::string, std::less<>>;

  static Map& Entries() {
    static Map entries;
    return entries;
  }

  bool Exists(std::string_view file) override { return Entries().find(file) != Entries().end(); }
  void Delete(std::string_view file) override {
    if (auto found = Entries().find(file); found != Entries().end()) Entries().erase(found);
  }
  void Write(std::string_view file, std::string_view value) override {
    Entries()[std::string(file)] = std::string(value);
  }
  std::string Read(std::string_view file) override {
    auto found = Entries().find(file);
    return found == Entries().end() ? std::string() : found->second;
  }
};

}  // namespace Zarn::fuzz
