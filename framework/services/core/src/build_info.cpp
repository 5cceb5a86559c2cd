/*
 * Keeps a build's version, store and configuration name, and formats the version as text; Init and
 * ConfigurationName fill separate fields, so they can run in either order.
 */
#include "framework/services/core/build_info.h"

#include <algorithm>

#include "engine/text/composite_format.h"

namespace Zarn::Core::App {

BuildInfo::BuildInfo()
    : _availableStores{
          {"GP_AAB", App::BuildStore::GooglePlay},
          {"RU_APK", App::BuildStore::RuStore},
          {"APP_GALLERY", App::BuildStore::AppGallery},
          {"APP_STORE", App::BuildStore::AppStore},
      } {}

// A name missing from the table leaves BuildStore at its earlier value, while the name itself is
// stored either way.
void BuildInfo::ConfigurationName(std::string name) {
  const auto known = std::find_if(_availableStores.begin(), _availableStores.end(),
                                  [&name](const auto& entry) { return entry.first == name; });
  if (known != _availableStores.end()) {
    BuildStore = known->second;
  }
  // Moved only after the search, because the lambda reads name by reference.
  _configurationName = std::move(name);
}

void BuildInfo::Init(const AutoBuilder::AppVersion& version, std::int32_t buildIndex) {
  major = version.major;
  minor = version.minor;
  internalBuildIndex = buildIndex;
}

std::string BuildInfo::GetVersionName() const {
  return engine::CompositeFormat("{0}.{1}", major, minor);
}

std::string BuildInfo::GetFullVersionName() const {
  return engine::CompositeFormat("{0}.{1}.{2}", major, minor, internalBuildIndex);
}

// With version 1.4 and index 37, None gives "1.4" and the other types "1.4.37".
std::string BuildInfo::GetBucketVersionName(App::BuildType type) const {
  return type == App::BuildType::None ? GetVersionName() : GetFullVersionName();
}

}  // namespace Zarn::Core::App
