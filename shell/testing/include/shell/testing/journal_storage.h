#pragma once

// A store in memory that writes each operation into a journal, "<operation> <file>": "exists",
// "read", "write", "delete". Tests put it in place of the default store to see the order in
// which records are loaded, saved and cleared.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/storage/storage.h"

namespace TuffinWickley::Shell::testing {

class JournalStorage final : public Zarn::Storage::IStorage {
 public:
  explicit JournalStorage(std::vector<std::string>& journal) : _journal(journal) {}

  bool Exists(std::string_view file) override {
    Note("exists", file);
    return _entries.find(file) != _entries.end();
  }
  void Delete(std::string_view file) override {
    Note("delete", file);
    if (const auto found = _entries.find(file); found != _entries.end()) _entries.erase(found);
  }
  void Write(std::string_view file, std::string_view value) override {
    Note("write", file);
    _entries[std::string(file)] = std::string(value);
  }
  std::string Read(std::string_view file) override {
    Note("read", file);
    const auto found = _entries.find(file);
    return found == _entries.end() ? std::string() : found->second;
  }

  // The entries under `operation`, in order.
  static std::vector<std::string> Of(const std::vector<std::string>& journal,
                                     std::string_view operation) {
    std::vector<std::string> files;
    const std::string prefix = std::string(operation) + " ";
    for (const std::string& line : journal) {
      if (line.starts_with(prefix)) files.push_back(line.substr(prefix.size()));
    }
    return files;
  }

 private:
  void Note(std::string_view operation, std::string_view file) {
    _journal.push_back(std::string(operation) + " " + std::string(file));
  }

  std::vector<std::string>& _journal;
  std::map<std::string, std::string, std::less<>> _entries;
};

// Hands out stores over one set of entries and `journal`, as the default store's factory.
class JournalStorageFactory final : public Zarn::Storage::IStorageFactory {
 public:
  explicit JournalStorageFactory(std::vector<std::string>& journal) : _storage(journal) {}

  std::unique_ptr<Zarn::Storage::IStorage> Create() override {
    return std::make_unique<Forwarding>(_storage);
  }

 private:
  struct Forwarding final : Zarn::Storage::IStorage {
    explicit Forwarding(JournalStorage& target) : to(target) {}
    bool Exists(std::string_view file) override { return to.Exists(file); }
    void Delete(std::string_view file) override { to.Delete(file); }
    void Write(std::string_view file, std::string_view value) override { to.Write(file, value); }
    std::string Read(std::string_view file) override { return to.Read(file); }
    JournalStorage& to;
  };

  JournalStorage _storage;
};

}  // namespace TuffinWickley::Shell::testing
