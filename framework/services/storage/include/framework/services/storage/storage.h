#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

namespace Zarn::Storage {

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
