#pragma once

#include <string>
#include <string_view>

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Core {

// The application's store address for each kind of build.
class AppUrlsConfig {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Core.AppUrlsConfig";
  static void Describe(engine::TypeBuilder<AppUrlsConfig>& b);

  // The address for the platform of the running build: iOS, Android, or the default one.
  const std::string& url() const;

  std::string _iosUrl;
  std::string _androidUrl;
  std::string _defaultUrl;
};

}  // namespace Zarn::Core
