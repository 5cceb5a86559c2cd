#include "engine/platform/device_info.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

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

// Whether the folder of `path`, below the data root, is a symbolic link.
bool InLinkedFolder(const std::filesystem::path& path) {
  return path.parent_path() != Paths::dataRoot() &&
         File::KindOf(path.parent_path()) == FileKind::Link;
}

// The identifier kept at `path`; none when the file is missing, empty, damaged or unreadable.
// A symbolic link in its place, or in place of its folder below the data root, is not followed:
// the identifier is part of the record key, and a link could hand it another device's. The
// identifier is never logged.
std::optional<std::string> ReadKeptIdentifier(const std::filesystem::path& path) {
  try {
    const FileKind kind = File::KindOf(path);
    if (kind == FileKind::None) {
      return std::nullopt;
    }
    if (kind == FileKind::Link || InLinkedFolder(path)) {
      Log::Warning("DeviceInfo: the device identifier at " + path.string() +
                   " lies behind a symbolic link, which is not followed");
      return std::nullopt;
    }
    FileReadOptions options;
    options.maxBytes = kMaxIdentifierBytes;
    options.followLinks = false;
    std::string text = Trimmed(File::ReadAllText(path, options));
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
    if (InLinkedFolder(path)) {
      throw FileError("Will not write through the symbolic link", path.parent_path(),
                      std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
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

// Calls `visit` with the stored text of each save in the store folders, folder by folder and in
// name order, until it returns true; returns whether it did. A save is a regular file whose
// content is enciphered stored text (records and their unreadable copies); temporary files
// (names starting with a dot) are none.
bool AnySave(const std::function<bool(std::string_view stored)>& visit) {
  for (const std::filesystem::path& folder :
       {Paths::androidFiles(), Paths::androidData(), Paths::persistentData()}) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
      if (!entry->path().filename().string().starts_with('.') &&
          entry->symlink_status(error).type() == std::filesystem::file_type::regular) {
        files.push_back(entry->path());
      }
    }
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
      Bytes bytes;
      try {
        FileReadOptions options;
        options.maxBytes = kMaxSaveBytes;
        options.followLinks = false;
        bytes = File::ReadAllBytes(file, options);
      } catch (const FileError&) {
        continue;  // too large or unreadable: not a save this check can recognise
      }
      if (LooksEnciphered(bytes) &&
          visit(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
        return true;
      }
    }
  }
  return false;
}

bool SavesExist() {
  return AnySave([](std::string_view) { return true; });
}

enum class Deciphers { Neither, First, Second };

// Which of two identifiers the saves were enciphered with: the first save that one deciphers
// and the other does not tells. Neither when no save tells them apart, or no check is installed.
Deciphers WhichDeciphersTheSaves(const std::string& first, const std::string& second) {
  const DeviceInfo::SavesCheck& check = State().savesCheck;
  Deciphers answer = Deciphers::Neither;
  if (check) {
    AnySave([&](std::string_view stored) {
      const bool byFirst = check(first, stored);
      if (byFirst == check(second, stored)) return false;
      answer = byFirst ? Deciphers::First : Deciphers::Second;
      return true;
    });
  }
  return answer;
}

// Keeps `id` beside `place` as "<place>.other" (numbered when that name holds another), unless
// one of those already holds it; the name used, none when it could not be kept.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& place,
                                               const std::string& id) {
  constexpr int kMaxOthers = 100;
  for (int index = 0; index < kMaxOthers; ++index) {
    std::filesystem::path other = place;
    other += index == 0 ? ".other" : ".other." + std::to_string(index);
    if (File::KindOf(other) != FileKind::None) {
      if (ReadKeptIdentifier(other) == id) return other;
      continue;
    }
    if (KeepIdentifier(other, id)) return std::nullopt;
    return other;
  }
  return std::nullopt;
}

// The two kept copies hold different identifiers. The one the saves decipher with is used (the
// first when no save tells them apart); the other is kept aside beside its place, which then
// gets the one used, so that new saves are never enciphered with a key the old ones fail on.
std::string OneOfTwoDifferentIdentifiers(const std::filesystem::path& firstPath,
                                         const std::string& first,
                                         const std::filesystem::path& secondPath,
                                         const std::string& second) {
  const Deciphers which = WhichDeciphersTheSaves(first, second);
  const bool useSecond = which == Deciphers::Second;
  const std::string& used = useSecond ? second : first;
  const std::filesystem::path& usedPath = useSecond ? secondPath : firstPath;
  const std::filesystem::path& otherPath = useSecond ? firstPath : secondPath;
  const std::string why = which == Deciphers::Neither ? "no save tells them apart"
                                                      : "the saves were enciphered with it";
  const std::optional<std::filesystem::path> keptAs =
      KeepAside(otherPath, useSecond ? first : second);
  if (!keptAs) {
    Log::Warning("DeviceInfo: the two kept device identifiers differ; the one at " +
                 usedPath.string() + " is used (" + why +
                 ") and the other, which could not be "
                 "kept aside, stays at " +
                 otherPath.string());
    return used;
  }
  Log::Warning("DeviceInfo: the two kept device identifiers differ; the one at " +
               usedPath.string() + " is used (" + why + "), and the other is kept as " +
               keptAs->string());
  KeepIdentifier(otherPath, used);
  return used;
}

// The kept identifier, from whichever copy survives (the other is written again); a new one when
// neither is there and nothing was saved with the old one; none, with an error logged, when the
// identifier is gone while saves made with it are still there.
std::optional<std::string> KeptOrNewIdentifier() {
  const std::filesystem::path first = FirstIdentifierPath();
  const std::filesystem::path second = SecondIdentifierPath();
  const std::optional<std::string> kept = ReadKeptIdentifier(first);
  const std::optional<std::string> copy = ReadKeptIdentifier(second);
  if (kept && copy && *kept != *copy) {
    return OneOfTwoDifferentIdentifiers(first, *kept, second, *copy);
  }
  if (kept) {
    if (!copy) {
      KeepIdentifier(second, *kept);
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

void DeviceInfo::SetSavesCheck(SavesCheck check) { State().savesCheck = std::move(check); }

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
