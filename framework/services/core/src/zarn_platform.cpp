#include "framework/services/core/zarn_platform.h"
#include "framework/services/core/app_urls_config.h"

namespace Zarn::Core::App::ZarnPlatformExtension {

ZarnPlatform GetCurrentPlatform() { return ToZarnPlatform(engine::Application::platform()); }

// The engine has no web player; a web build and every other platform map to the engine's
// desktop platform, which stands in for the editor.
engine::RuntimePlatform ToRuntimePlatform(ZarnPlatform zarnPlatform) {
  switch (zarnPlatform) {
    case ZarnPlatform::Android:
      return engine::RuntimePlatform::Android;
    case ZarnPlatform::iOS:
      return engine::RuntimePlatform::IPhone;
    default:
      return engine::RuntimePlatform::Linux;
  }
}

ZarnPlatform ToZarnPlatform(engine::RuntimePlatform runtimePlatform) {
  switch (runtimePlatform) {
    case engine::RuntimePlatform::Android:
      return ZarnPlatform::Android;
    case engine::RuntimePlatform::IPhone:
      return ZarnPlatform::iOS;
    default:
      return ZarnPlatform::None;
  }
}

}  // namespace Zarn::Core::App::ZarnPlatformExtension

namespace Zarn::Core {

const std::string& AppUrlsConfig::url() const {
  switch (App::ZarnPlatformExtension::GetCurrentPlatform()) {
    case App::ZarnPlatform::Android:
      return _androidUrl;
    case App::ZarnPlatform::iOS:
      return _iosUrl;
    default:
      return _defaultUrl;
  }
}

}  // namespace Zarn::Core
