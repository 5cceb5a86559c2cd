#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Zarn::Storage {

// A value as it lies in a store and as the text Read gives for it. They differ only where the
// store decodes what it keeps (a file store honours a byte-order mark).
struct StoredValue {
  std::string bytes;
  std::string text;
};

// A key/value text store: a key is a file name without folder, a value a text.
class IStorage {
 public:
  virtual ~IStorage() = default;
  virtual bool Exists(std::string_view file) = 0;
  // Nothing when the key is absent.
  virtual void Delete(std::string_view file) = 0;
  // Replaces the whole value.
  virtual void Write(std::string_view file, std::string_view value) = 0;
  // The empty text when the key is absent.
  virtual std::string Read(std::string_view file) = 0;

  // The value exactly as stored, with its text, read once. By default both are Read's text.
  virtual StoredValue ReadStoredValue(std::string_view file) {
    std::string text = Read(file);
    return StoredValue{text, text};
  }
  // The size in bytes of what lies under the key (0 when absent), without taking it in where the
  // store can tell. By default the size of the stored value.
  virtual std::uintmax_t StoredSize(std::string_view file) {
    return ReadStoredValue(file).bytes.size();
  }
  // Gives the value of `from` the key `to`, which must be free. By default a copy and a delete;
  // a file store renames without reading, so it can move a value too large to read.
  virtual void Move(std::string_view from, std::string_view to);
};

class IStorageFactory {
 public:
  virtual ~IStorageFactory() = default;
  virtual std::unique_ptr<IStorage> Create() = 0;
};

// Makes a new T on every call.
template <class T>
requires std::derived_from<T, IStorage> && std::default_initializable<T>
class StorageFactory final : public IStorageFactory {
 public:
  std::unique_ptr<IStorage> Create() override { return std::make_unique<T>(); }
};

// Keeps nothing: nothing exists and every read is empty.
class DummyStorage final : public IStorage {
 public:
  bool Exists(std::string_view) override { return false; }
  void Delete(std::string_view) override {}
  void Write(std::string_view, std::string_view) override {}
  std::string Read(std::string_view) override { return {}; }
};

class DummyStorageFactory final : public IStorageFactory {
 public:
  std::unique_ptr<IStorage> Create() override { return std::make_unique<DummyStorage>(); }
};

}  // namespace Zarn::Storage
