/*
 * Describes the module's data types to the engine's reflection and registers them. Each Describe
 * pairs field names with member pointers, which reach the members directly and not through their
 * setters. The names are plain strings, so renaming a member does not change the name it is
 * described under. The two halves belong together: a new type needs both its Describe and its line
 * in RegisterFrameworkServicesCoreTypes.
 */
#include "framework/services/core/core_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "framework/services/core/app_configs.h"
#include "framework/services/core/app_urls_config.h"
#include "framework/services/core/app_version.h"
#include "framework/services/core/build_info.h"
#include "framework/services/core/date_time_proxy.h"
#include "framework/services/core/noise.h"
#include "framework/services/core/range_float.h"
#include "framework/services/core/range_integer.h"
#include "framework/services/core/scene_field.h"

namespace Zarn::Core {

using engine::FieldFlags;

void RangeFloat::Describe(engine::TypeBuilder<RangeFloat>& b) {
  b.field("min", &RangeFloat::min).field("max", &RangeFloat::max);
}

void RangeInteger::Describe(engine::TypeBuilder<RangeInteger>& b) {
  b.field("min", &RangeInteger::min).field("max", &RangeInteger::max);
}

// One field is enough for both the instant and its kind: _value packs the ticks into the low 62
// bits and the kind into the top two. Changing that packing changes the meaning of values already
// stored.
void DateTimeProxy::Describe(engine::TypeBuilder<DateTimeProxy>& b) {
  b.field("_value", &DateTimeProxy::_value);
}

void TimeSpanProxy::Describe(engine::TypeBuilder<TimeSpanProxy>& b) {
  b.field("_value", &TimeSpanProxy::_value);
}

// Both hooks have empty bodies, so scenePath passes through unchanged.
void SceneField::Describe(engine::TypeBuilder<SceneField>& b) {
  b.field("scenePath", &SceneField::scenePath)
      .onBeforeSerialize(&SceneField::OnBeforeSerialize)
      .onAfterDeserialize(&SceneField::OnAfterDeserialize);
}

void Noise::Describe(engine::TypeBuilder<Noise>& b) {
  b.field("_scale", &Noise::_scale).field("_range", &Noise::_range);
}

void NoiseIndex::Describe(engine::TypeBuilder<NoiseIndex>& b) {
  b.field("_scale", &NoiseIndex::_scale);
}

void AppUrlsConfig::Describe(engine::TypeBuilder<AppUrlsConfig>& b) {
  b.field("_iosUrl", &AppUrlsConfig::_iosUrl, FieldFlags::Editor)
      .field("_androidUrl", &AppUrlsConfig::_androidUrl, FieldFlags::Editor)
      .field("_defaultUrl", &AppUrlsConfig::_defaultUrl, FieldFlags::Editor);
}

namespace App {

void AppVersionConfig::Describe(engine::TypeBuilder<AppVersionConfig>& b) {
  b.field("major", &AppVersionConfig::major).field("minor", &AppVersionConfig::minor);
}

void AppBundleIdConfig::Describe(engine::TypeBuilder<AppBundleIdConfig>& b) {
  b.field("_bundleId", &AppBundleIdConfig::_bundleId, FieldFlags::Editor);
}

// BuildStore and _configurationName are described separately, and setting the latter through its
// member pointer does not run the store lookup in ConfigurationName(). The two can therefore
// disagree. The table of available stores is not described, as the constructor fills it.
void BuildInfo::Describe(engine::TypeBuilder<BuildInfo>& b) {
  b.field("major", &BuildInfo::major)
      .field("minor", &BuildInfo::minor)
      .field("internalBuildIndex", &BuildInfo::internalBuildIndex)
      .field("buildType", &BuildInfo::buildType)
      .field("BuildStore", &BuildInfo::BuildStore)
      .field("_configurationName", &BuildInfo::_configurationName, FieldFlags::Editor);
}

}  // namespace App

// Register names each type explicitly, so a type left out here stays out of this registry even if
// its Describe is defined above.
void RegisterFrameworkServicesCoreTypes(engine::TypeRegistry& registry) {
  registry.Register<RangeFloat>();
  registry.Register<RangeInteger>();
  registry.Register<DateTimeProxy>();
  registry.Register<TimeSpanProxy>();
  registry.Register<SceneField>();
  registry.Register<Noise>();
  registry.Register<NoiseIndex>();
  registry.Register<AppUrlsConfig>();
  registry.Register<AutoBuilder::AppVersion>();
  registry.Register<App::AppVersionConfig>();
  registry.Register<App::AppBundleIdConfig>();
  registry.Register<App::BuildInfo>();
}

}  // namespace Zarn::Core

namespace AutoBuilder {

// Stands in its own namespace block because a member function can only be defined in a namespace
// that encloses its class.
void AppVersion::Describe(engine::TypeBuilder<AppVersion>& b) {
  b.field("baseBuildNumber", &AppVersion::baseBuildNumber)
      .field("major", &AppVersion::major)
      .field("minor", &AppVersion::minor);
}

}  // namespace AutoBuilder
