#include "engine/platform/device_info.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/log/log.h"
#include "engine/platform/file.h"
#include "engine/platform/paths.h"
#include "engine/runtime/guid.h"
#include "platform_state.h"

namespace engine {

namespace {

detail::DeviceState& State() { return detail::PlatformStateOf().device; }

std::string Trimmed(std::string text) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

std::string NewIdentifier() {
  std::string id = Guid::NewGuid().ToString();
  id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
  return id;
}

constexpr std::size_t kMaxIdentifierBytes = 256;
// Larger than any record the store takes.
constexpr std::size_t kMaxSaveBytes = 8 * 1024 * 1024;

std::filesystem::path FirstIdentifierPath() { return Paths::dataRoot() / "device-id"; }
std::filesystem::path SecondIdentifierPath() { return Paths::dataRoot() / "backup" / "device-id"; }

bool IsIdentifierText(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c > 0x20 && c < 0x7F;  // printable, no blanks
  });
}

// The identifier kept at `path`; none when the file is missing, empty, damaged or unreadable.
// The identifier is part of the record key, so it is never logged.
std::optional<std::string> ReadKeptIdentifier(const std::filesystem::path& path) {
  try {
    if (File::KindOf(path) == FileKind::None) {
      return std::nullopt;
    }
    std::string text = Trimmed(File::ReadAllText(path, FileReadOptions{kMaxIdentifierBytes}));
    if (IsIdentifierText(text)) {
      return text;
    }
    Log::Warning("DeviceInfo: the device identifier kept at " + path.string() +
                 " is empty or damaged");
  } catch (const FileError& error) {
    Log::Warning(std::string("DeviceInfo: ") + error.what());
  }
  return std::nullopt;
}

// Writes one copy; the reason when it could not be written (logged), none when it was.
std::optional<FileError> KeepIdentifier(const std::filesystem::path& path, const std::string& id) {
  try {
    File::CreateDirectory(path.parent_path());
    File::WriteAllText(path, id);
    return std::nullopt;
  } catch (const FileError& error) {
    // The other copy may still hold it.
    Log::Warning(std::string("DeviceInfo: the device identifier could not be kept: ") +
                 error.what());
    return error;
  }
}

// Whether `bytes` look like a value enciphered with a key built from the identifier: the records'
// stored text is one line of Base64 of whole 8-byte cipher blocks. Pictures, preferences and
// other files never do.
bool LooksEnciphered(const Bytes& bytes) {
  std::size_t length = bytes.size();
  while (length > 0 && std::isspace(bytes[length - 1])) --length;
  if (length == 0 || length % 4 != 0) return false;
  std::size_t padding = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (c == '=' && i + 2 >= length) {
      ++padding;
    } else if (padding > 0 ||
               !(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/')) {
      return false;
    }
  }
  return (length / 4 * 3 - padding) % 8 == 0;
}

// Whether a store folder holds a save: a regular file whose content is enciphered stored text
// (records and their unreadable copies). Temporary files (names starting with a dot) do not count.
bool SavesExist() {
  for (const std::filesystem::path& folder :
       {Paths::androidFiles(), Paths::androidData(), Paths::persistentData()}) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      const std::string name = entry->path().filename().string();
      if (name.starts_with('.') ||
          entry->symlink_status(error).type() != std::filesystem::file_type::regular) {
        continue;
      }
      try {
        if (LooksEnciphered(File::ReadAllBytes(entry->path(), FileReadOptions{kMaxSaveBytes}))) {
          return true;
        }
      } catch (const FileError&) {
        // Too large or unreadable: not a save this check can recognise.
      }
    }
  }
  return false;
}

// The kept identifier, from whichever copy survives (the other is written again); a new one when
// neither is there and nothing was saved with the old one; none, with an error logged, when the
// identifier is gone while saves made with it are still there.
std::optional<std::string> KeptOrNewIdentifier() {
  const std::filesystem::path first = FirstIdentifierPath();
  const std::filesystem::path second = SecondIdentifierPath();
  const std::optional<std::string> kept = ReadKeptIdentifier(first);
  const std::optional<std::string> copy = ReadKeptIdentifier(second);
  if (kept) {
    if (!copy) {
      KeepIdentifier(second, *kept);
    } else if (*copy != *kept) {
      Log::Warning("DeviceInfo: the two kept device identifiers differ; the one at " +
                   first.string() + " is used and neither is changed");
    }
    return kept;
  }
  if (copy) {
    Log::Warning("DeviceInfo: the device identifier was taken from its copy at " + second.string() +
                 " and kept again at " + first.string());
    KeepIdentifier(first, *copy);
    return copy;
  }
  if (SavesExist()) {
    Log::Error("DeviceInfo: the device identifier is missing from the data root (" +
               first.string() + " and " + second.string() +
               ") while saves made with it are there. No new identifier is made and the saves "
               "are left as they are; put the old device-id file back to read them again.");
    return std::nullopt;
  }
  std::string id = NewIdentifier();
  const std::optional<FileError> notKept = KeepIdentifier(first, id);
  const std::optional<FileError> notCopied = KeepIdentifier(second, id);
  if (notKept && notCopied) {
    // Saves enciphered with an identifier kept nowhere could never be read again: none is given
    // out, and the next call tries again.
    throw *notKept;
  }
  return id;
}

FileError IdentifierLost() {
  return FileError("The device identifier that the saves were made with is missing from",
                   FirstIdentifierPath(),
                   std::make_error_code(std::errc::no_such_file_or_directory));
}

utsname Uname() {
  utsname info{};
  uname(&info);
  return info;
}

}  // namespace

const std::string& DeviceInfo::uniqueId() {
  detail::DeviceState& state = State();
  if (!state.uniqueId) {
    if (state.configuredId && !state.configuredId->empty()) {
      state.uniqueId = *state.configuredId;
    } else {
      if (!state.identifierLost) {
        state.uniqueId = KeptOrNewIdentifier();
        state.identifierLost = !state.uniqueId;
      }
      if (state.identifierLost) {
        throw IdentifierLost();
      }
    }
  }
  return *state.uniqueId;
}

void DeviceInfo::SetConfiguredId(std::optional<std::string> id) {
  State().configuredId = std::move(id);
  State().uniqueId.reset();
}

const std::string& DeviceInfo::name() {
  detail::DeviceState& state = State();
  if (!state.name) {
    state.name = Uname().nodename;
  }
  return *state.name;
}
void DeviceInfo::SetName(std::string name) { State().name = std::move(name); }

const std::string& DeviceInfo::model() {
  detail::DeviceState& state = State();
  if (!state.model) {
    state.model = Uname().machine;
  }
  return *state.model;
}
void DeviceInfo::SetModel(std::string model) { State().model = std::move(model); }

const std::string& DeviceInfo::operatingSystem() {
  detail::DeviceState& state = State();
  if (!state.operatingSystem) {
    const utsname info = Uname();
    state.operatingSystem = std::string(info.sysname) + " " + info.release;
  }
  return *state.operatingSystem;
}
void DeviceInfo::SetOperatingSystem(std::string operatingSystem) {
  State().operatingSystem = std::move(operatingSystem);
}

const std::string& DeviceInfo::systemLanguage() { return State().systemLanguage; }
void DeviceInfo::SetSystemLanguage(std::string language) {
  State().systemLanguage = std::move(language);
}

}  // namespace engine
