#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where player preferences are kept between runs: one text, read at start and replaced on save.
class IPreferencesStore {
 public:
  virtual ~IPreferencesStore() = default;
  // The saved text, or nothing when nothing was saved yet.
  virtual std::optional<std::string> Load() = 0;
  virtual void Save(std::string_view text) = 0;
  // The loaded text was damaged and nothing was taken from it: keep it where the next save does
  // not replace it, since it may hold a save that can still be recovered by hand.
  virtual void KeepAside() {}
};

// A file, replaced atomically on every save. A file larger than kMaxBytes is not read: it is kept
// aside as "<name>.unreadable" (numbered when that is taken) and the preferences start empty; a
// text that large is refused on save, so what is saved can always be read back.
class FilePreferencesStore final : public IPreferencesStore {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  explicit FilePreferencesStore(std::filesystem::path path) : _path(std::move(path)) {}
  std::optional<std::string> Load() override;
  void Save(std::string_view text) override;
  void KeepAside() override;
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Memory only, for tests: the last saved text and the number of saves.
class MemoryPreferencesStore final : public IPreferencesStore {
 public:
  MemoryPreferencesStore() = default;
  explicit MemoryPreferencesStore(std::string initial) : _text(std::move(initial)) {}
  std::optional<std::string> Load() override { return _text; }
  void Save(std::string_view text) override {
    _text = std::string(text);
    ++_saveCount;
  }
  const std::optional<std::string>& text() const { return _text; }
  int saveCount() const { return _saveCount; }

 private:
  std::optional<std::string> _text;
  int _saveCount = 0;
};

}  // namespace engine
