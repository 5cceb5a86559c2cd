/*
 * Keeps each value as a string in the player preferences, with the file name as its key. Write and
 * Delete save the preferences at once, and Read gives the empty text for a missing key, so Exists
 * is needed to tell that from a stored empty value.
 */
#include "framework/services/storage/prefs_storage.h"

#include "engine/platform/player_preferences.h"

namespace Zarn::Storage {

bool PrefsStorage::Exists(std::string_view file) {
  return engine::PlayerPreferences::Current().HasKey(file);
}

void PrefsStorage::Delete(std::string_view file) {
  engine::PlayerPreferences& preferences = engine::PlayerPreferences::Current();
  preferences.DeleteKey(file);
  preferences.Save();
}

void PrefsStorage::Write(std::string_view file, std::string_view value) {
  engine::PlayerPreferences& preferences = engine::PlayerPreferences::Current();
  preferences.SetString(file, value);
  preferences.Save();
}

std::string PrefsStorage::Read(std::string_view file) {
  return engine::PlayerPreferences::Current().GetString(file, "");
}

}  // namespace Zarn::Storage
