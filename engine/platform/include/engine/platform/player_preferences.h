#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/preferences_store.h"

namespace engine {

// Player preferences: text, integer and float values by key, kept in memory and written whole
// to the store on Save. A key holds one kind of value; reading it as another kind gives the
// fallback. Main thread only.
class PlayerPreferences {
 public:
  // Reads what the store holds; an unreadable text is logged and the preferences start empty.
  explicit PlayerPreferences(std::unique_ptr<IPreferencesStore> store);

  bool HasKey(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes every value to the store; a store failure (FileError) reaches the caller.
  void Save();

  IPreferencesStore& store() { return *_store; }

  // The engine's preferences: over <data root>/prefs.json unless replaced with SetCurrent.
  static PlayerPreferences& Current();
  static void SetCurrent(std::unique_ptr<PlayerPreferences> preferences);
  // Drops the current preferences (unsaved changes included); the next Current makes new ones.
  static void Reset();

 private:
  using Value = std::variant<std::string, int, float>;

  // The value under `key` when it holds a T; null when the key is missing or holds another type.
  template <class T>
  const T* Find(std::string_view key) const;

  std::unique_ptr<IPreferencesStore> _store;
  std::map<std::string, Value, std::less<>> _values;
};

}  // namespace engine
