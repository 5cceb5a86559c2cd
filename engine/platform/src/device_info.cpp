#include "engine/platform/device_info.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>

#include "engine/log/log.h"
#include "engine/platform/file.h"
#include "engine/platform/paths.h"
#include "engine/runtime/guid.h"

namespace engine {

namespace {

struct DeviceState {
  std::optional<std::string> configuredId;
  std::optional<std::string> uniqueId;
  std::optional<std::string> name;
  std::optional<std::string> model;
  std::optional<std::string> operatingSystem;
  std::string systemLanguage = "English";
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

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

std::string StoredOrNewIdentifier() {
  const std::filesystem::path path = Paths::dataRoot() / "device-id";
  if (File::Exists(path)) {
    std::string stored = Trimmed(File::ReadAllText(path));
    if (!stored.empty()) {
      return stored;
    }
  }
  std::string id = NewIdentifier();
  try {
    File::WriteAllText(path, id);
  } catch (const FileError&) {
    // Still usable for this run; the next run makes another one.
    Log::Warning("DeviceInfo: the device identifier could not be kept under the data root");
  }
  return id;
}

utsname Uname() {
  utsname info{};
  uname(&info);
  return info;
}

}  // namespace

const std::string& DeviceInfo::uniqueId() {
  DeviceState& state = State();
  if (!state.uniqueId) {
    if (state.configuredId && !state.configuredId->empty()) {
      state.uniqueId = *state.configuredId;
    } else {
      state.uniqueId = StoredOrNewIdentifier();
    }
  }
  return *state.uniqueId;
}

void DeviceInfo::SetConfiguredId(std::optional<std::string> id) {
  State().configuredId = std::move(id);
  State().uniqueId.reset();
}

const std::string& DeviceInfo::name() {
  DeviceState& state = State();
  if (!state.name) {
    state.name = Uname().nodename;
  }
  return *state.name;
}
void DeviceInfo::SetName(std::string name) { State().name = std::move(name); }

const std::string& DeviceInfo::model() {
  DeviceState& state = State();
  if (!state.model) {
    state.model = Uname().machine;
  }
  return *state.model;
}
void DeviceInfo::SetModel(std::string model) { State().model = std::move(model); }

const std::string& DeviceInfo::operatingSystem() {
  DeviceState& state = State();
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

void DeviceInfo::Reset() { State() = DeviceState{}; }

}  // namespace engine
