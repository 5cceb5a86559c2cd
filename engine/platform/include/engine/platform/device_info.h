#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/application.h"

namespace engine {

// The device the program runs on. The unique identifier comes from the deployment's settings
// when they name one; otherwise it is made once (32 lower-case hex digits) and kept as durably as
// the saves: written atomically to <data root>/device-id and <data root>/backup/device-id, and
// read from whichever survives (the lost copy is written again). So it stays the same from run to
// run, and records enciphered with a key built from it keep deciphering. Neither copy is read
// through a symbolic link. When the two copies hold different identifiers, the one the saves
// decipher with is used (see SetSavesCheck; the first copy when no save tells them apart), the
// other is kept aside as "<its place>.other" (numbered when taken), and its place gets the one
// used; all of this is logged, never the identifiers. Main thread only.
class DeviceInfo {
 public:
  // When both kept copies are gone while the store folders hold saves (files of enciphered
  // stored text, made with a key built from the lost identifier), no new identifier is made, as
  // it would make every save unreadable: the loss is logged as an error once, and this throws
  // FileError (std::errc::no_such_file_or_directory) on every call, so nothing is enciphered
  // with another key. A data root that cannot be used throws FileError too, and so does a new
  // identifier that could be kept in neither place (it is not given out; the next call tries
  // again), as saves made with it could not be read at the next start.
  static const std::string& uniqueId();
  // The identifier from the settings; empty or nullopt means "none configured".
  static void SetConfiguredId(std::optional<std::string> id);

  // Whether a key built from `identifier` deciphers `stored`, the stored text of a save (a file
  // of enciphered text in a store folder). What enciphers the saves installs it, before the
  // identifier is first asked for; without one, two different copies keep the first.
  using SavesCheck = std::function<bool(std::string_view identifier, std::string_view stored)>;
  static void SetSavesCheck(SavesCheck check);

  static const std::string& name();
  static void SetName(std::string name);
  static const std::string& model();
  static void SetModel(std::string model);
  static const std::string& operatingSystem();
  static void SetOperatingSystem(std::string operatingSystem);
  static const std::string& systemLanguage();
  static void SetSystemLanguage(std::string language);
  // The application's platform (Application::platform).
  static RuntimePlatform platform() { return Application::platform(); }
  static void SetPlatform(RuntimePlatform platform) { Application::SetPlatform(platform); }
};

}  // namespace engine
