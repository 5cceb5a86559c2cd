#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/services/core/app_version.h"
#include "framework/services/core/build_types.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Core::App {

// What a build says about itself: version, build index, release or debug, and its app store.
// The build process fills it; the game only reads it.
class BuildInfo {
 public:
  static constexpr std::string_view BuildInfoPath = "Assets/Resources/BuildInfo.asset";
  static constexpr std::string_view kTypeName = "Zarn.Core.App.BuildInfo";
  static void Describe(engine::TypeBuilder<BuildInfo>& b);

  BuildInfo();

  const std::string& ConfigurationName() const { return _configurationName; }
  // A known configuration name also selects its store; an unknown one leaves the store as it was.
  void ConfigurationName(std::string name);

  void Init(const AutoBuilder::AppVersion& version, std::int32_t buildIndex);

  // "major.minor".
  std::string GetVersionName() const;
  // "major.minor.internalBuildIndex".
  std::string GetFullVersionName() const;
  // The short name for BuildType::None, the full name for every other type.
  std::string GetBucketVersionName(App::BuildType type) const;

 private:
  // Ordered as the build configurations were listed; looked up by name.
  const std::vector<std::pair<std::string, App::BuildStore>> _availableStores;

 public:
  std::int32_t major = 1;
  std::int32_t minor = 0;
  std::int32_t internalBuildIndex = 0;
  App::BuildType buildType = App::BuildType::Release;
  App::BuildStore BuildStore = App::BuildStore::Unknown;

 private:
  std::string _configurationName;
};

}  // namespace Zarn::Core::App
