#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Core::App {

// The version the build process stamps into the project.
struct AppVersionConfig {
  static constexpr std::string_view kTypeName = "Zarn.Core.App.AppVersionConfig";
  static void Describe(engine::TypeBuilder<AppVersionConfig>& b);

  std::int32_t major = 1;
  std::int32_t minor = 0;

  // "major.minor".
  std::string GetVersionName() const;
};

// The application's bundle identifier; the default is a placeholder the build process overwrites.
class AppBundleIdConfig {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Core.App.AppBundleIdConfig";
  static void Describe(engine::TypeBuilder<AppBundleIdConfig>& b);

  const std::string& bundleId() const { return _bundleId; }
  void SetBundleId(std::string bundle) { _bundleId = std::move(bundle); }

 private:
  std::string _bundleId = "ru.orvanpub.game_id";
};

// The names of the two build configurations.
namespace Configurations {
inline constexpr std::string_view Default = "Default";
inline constexpr std::string_view Apk = "Apk";
}  // namespace Configurations

}  // namespace Zarn::Core::App
