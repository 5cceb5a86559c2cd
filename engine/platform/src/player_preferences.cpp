/*
 * Keeps typed preferences (string, int or float) in a map and stores them as one JSON object
 * through an IPreferencesStore. The constructor loads the saved text once; getters and setters
 * then work on memory alone, and changes reach the store only through Save. Text that is damaged
 * or over the size limit is moved aside under a new name, and the preferences start empty. Current
 * makes the shared instance on first use, with a file in the data root.
 */
#include "engine/platform/player_preferences.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/platform/file.h"
#include "engine/platform/file_error.h"
#include "engine/platform/paths.h"
#include "engine/serialize/ordered_json.h"
#include "platform_state.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

std::unique_ptr<PlayerPreferences>& CurrentSlot() { return detail::PlatformStateOf().preferences; }

// Floats are written through their shortest text, so 0.1f reads back as 0.1f and looks like 0.1.
double ShortestDouble(float value) {
  // JSON has no NaN or infinity; they would be written as null, and the next load would reject the
  // whole text as damaged.
  if (!std::isfinite(value)) {
    return 0.0;
  }
  char text[32];
  // Plain widening would turn 0.1f into 0.10000000149011612; the shortest text "0.1" parses to the
  // double 0.1.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double result = 0.0;
  std::from_chars(text, end, result);
  return result;
}

// The way back from ShortestDouble. A number outside the range of float, such as 1e300, leaves the
// result at 0.
float ToFloat(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  float result = 0.0f;
  std::from_chars(text, end, result);
  return result;
}

}  // namespace

std::optional<std::string> FilePreferencesStore::Load() {
  if (!File::Exists(_path)) {
    return std::nullopt;
  }
  try {
    return File::ReadAllText(_path, {.maxBytes = kMaxBytes});
  } catch (const FileError& error) {
    // Other read errors go on to the constructor, which starts empty and leaves the file where it
    // is.
    if (error.code() != std::errc::file_too_large) throw;
    KeepAside();
    return std::nullopt;
  }
}

void FilePreferencesStore::Save(std::string_view text) {
  // The same limit as in Load, so a text that passes here is not refused for its size later. The
  // old file stays untouched on failure.
  if (text.size() > kMaxBytes) {
    throw FileError("The preferences are too large to be read back; they were not saved to", _path,
                    std::make_error_code(std::errc::file_too_large));
  }
  File::WriteAllText(_path, text);
}

void FilePreferencesStore::KeepAside() {
  constexpr int kMaxCopies = 100;
  for (int index = 0; index < kMaxCopies; ++index) {
    std::filesystem::path copy = _path;
    // For prefs.json the names tried are prefs.json.unreadable, then prefs.json.unreadable.1 up to
    // .99.
    copy += index == 0 ? ".unreadable" : ".unreadable." + std::to_string(index);
    // KindOf also sees folders and dangling links, which File::Exists would report as free names.
    if (File::KindOf(copy) != FileKind::None) continue;
    try {
      // Move refuses an existing target, so a copy that appears after the check above is not
      // overwritten.
      File::Move(_path, copy);
    } catch (const FileError& error) {
      Log::Error(std::string("PlayerPreferences: the unreadable preferences could not be kept "
                             "aside: ") +
                 error.what());
      return;
    }
    Log::Error("PlayerPreferences: the saved preferences could not be read; they are kept as " +
               copy.filename().string() + " and the preferences start empty");
    return;
  }
  Log::Error(
      "PlayerPreferences: the saved preferences could not be read and every name to keep "
      "them aside is taken; they stay where they are");
}

PlayerPreferences::PlayerPreferences(std::unique_ptr<IPreferencesStore> store)
    : _store(std::move(store)) {
  std::optional<std::string> text;
  try {
    text = _store->Load();
  } catch (const std::exception&) {
    Log::Warning("PlayerPreferences: the saved preferences could not be read; starting empty");
    return;
  }
  // An empty text means nothing was saved; it is neither logged nor kept aside.
  if (!text || text->empty()) {
    return;
  }
  // Values are only taken once the whole text has been read, so a damaged text loads nothing.
  Json json;
  try {
    // If this throws, json stays null and fails the is_object test below.
    json = ParseOrderedJson(*text);
  } catch (const nlohmann::json::exception&) {
    // Not JSON: taken as a damaged text below.
  }
  std::map<std::string, Value, std::less<>> loaded;
  bool valid = json.is_object();
  if (valid) {
    for (const auto& [key, entry] : json.items()) {
      // An entry that is not an object gets end() for both, so the test below rejects it without a
      // lookup.
      const auto type = entry.is_object() ? entry.find("type") : entry.end();
      const auto value = entry.is_object() ? entry.find("value") : entry.end();
      if (type == entry.end() || value == entry.end() || !type->is_string()) {
        valid = false;
        break;
      }
      // The type name and the JSON value must agree, as in {"type":"int","value":3}. One bad
      // entry, such as an int of 3000000000, makes the whole text count as damaged.
      if (*type == "string" && value->is_string()) {
        loaded[key] = value->get<std::string>();
      } else if (*type == "int" && value->is_number_integer() &&
                 value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                 value->get<std::int64_t>() <= std::numeric_limits<int>::max()) {
        loaded[key] = static_cast<int>(value->get<std::int64_t>());
      } else if (*type == "float" && value->is_number()) {
        // Whole numbers are accepted too, so a float written as 3 loads as 3.0f.
        loaded[key] = ToFloat(value->get<double>());
      } else {
        valid = false;
        break;
      }
    }
  }
  if (!valid) {
    Log::Warning("PlayerPreferences: the saved preferences are damaged; starting empty");
    // Moves the damaged text out of the way before a later Save can write over it.
    _store->KeepAside();
    return;
  }
  _values = std::move(loaded);
}

bool PlayerPreferences::HasKey(std::string_view key) const { return _values.contains(key); }

// Gives nullptr both for a missing key and for a value of another type, so GetInt on a key set
// with SetFloat returns the fallback; nothing is converted. The pointer refers into the map and
// must not outlive a change to that key.
template <class T>
const T* PlayerPreferences::Find(std::string_view key) const {
  const auto it = _values.find(key);
  return it != _values.end() ? std::get_if<T>(&it->second) : nullptr;
}

std::string PlayerPreferences::GetString(std::string_view key, std::string_view fallback) const {
  const std::string* text = Find<std::string>(key);
  return text != nullptr ? *text : std::string(fallback);
}

int PlayerPreferences::GetInt(std::string_view key, int fallback) const {
  const int* value = Find<int>(key);
  return value != nullptr ? *value : fallback;
}

float PlayerPreferences::GetFloat(std::string_view key, float fallback) const {
  const float* value = Find<float>(key);
  return value != nullptr ? *value : fallback;
}

void PlayerPreferences::SetString(std::string_view key, std::string_view value) {
  // Replaces the old value along with its type, so a key holds one value whichever setter was used
  // before.
  _values.insert_or_assign(std::string(key), std::string(value));
}

void PlayerPreferences::SetInt(std::string_view key, int value) {
  _values.insert_or_assign(std::string(key), value);
}

void PlayerPreferences::SetFloat(std::string_view key, float value) {
  _values.insert_or_assign(std::string(key), value);
}

void PlayerPreferences::DeleteKey(std::string_view key) {
  const auto it = _values.find(key);
  if (it != _values.end()) {
    _values.erase(it);
  }
}

void PlayerPreferences::DeleteAll() { _values.clear(); }

void PlayerPreferences::Save() {
  // The map yields its keys in sorted order and ordered_json keeps that order, so equal
  // preferences give equal text.
  Json json = Json::object();
  for (const auto& [key, value] : _values) {
    Json entry = Json::object();
    if (const auto* text = std::get_if<std::string>(&value)) {
      entry["type"] = "string";
      entry["value"] = *text;
    } else if (const auto* integer = std::get_if<int>(&value)) {
      entry["type"] = "int";
      entry["value"] = *integer;
    } else {
      entry["type"] = "float";
      entry["value"] = ShortestDouble(std::get<float>(value));
    }
    json[key] = std::move(entry);
  }
  // Written on one line. Bytes that are not valid UTF-8 become the replacement character; the
  // default handler would throw and nothing would be saved. Errors from the store reach the
  // caller.
  _store->Save(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

PlayerPreferences& PlayerPreferences::Current() {
  std::unique_ptr<PlayerPreferences>& current = CurrentSlot();
  // Reads the file on first use only; later calls return the same object until SetCurrent replaces
  // it.
  if (!current) {
    current = std::make_unique<PlayerPreferences>(
        std::make_unique<FilePreferencesStore>(Paths::dataRoot() / "prefs.json"));
  }
  return *current;
}

void PlayerPreferences::SetCurrent(std::unique_ptr<PlayerPreferences> preferences) {
  // Destroys the former object, so references from Current end here. After a null pointer the next
  // Current loads from the file again.
  CurrentSlot() = std::move(preferences);
}

}  // namespace engine
