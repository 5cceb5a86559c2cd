/*
 * Formats a version as major and minor joined by a dot, so 1 and 12 give "1.12"; neither version
 * type adds anything further, baseBuildNumber included.
 */
#include "framework/services/core/app_version.h"
#include "engine/text/composite_format.h"
#include "framework/services/core/app_configs.h"

namespace AutoBuilder {

std::string AppVersion::GetVersionName() const {
  return engine::CompositeFormat("{0}.{1}", major, minor);
}

}  // namespace AutoBuilder

namespace Zarn::Core::App {

std::string AppVersionConfig::GetVersionName() const {
  return engine::CompositeFormat("{0}.{1}", major, minor);
}

}  // namespace Zarn::Core::App
