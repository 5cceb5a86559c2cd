/*
 * Describes the two plain localization types to the reflection system and registers them together
 * with the three components, whose own Describe methods sit beside their code. The field names
 * given here are strings separate from the members, so renaming a member does not rename its
 * field.
 */
#include "framework/services/components/localization/localization_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "framework/services/components/localization/format_text_localize.h"
#include "framework/services/components/localization/localized_format.h"
#include "framework/services/components/localization/localized_object.h"
#include "framework/services/components/localization/mesh_renderer_material_localization.h"
#include "framework/services/components/localization/text_params_localize.h"

namespace Zarn::Localization {

void LocalizedFormat::Describe(engine::TypeBuilder<LocalizedFormat>& b) {
  b.field("_format", &LocalizedFormat::_format)
      .field("_localizedFormat", &LocalizedFormat::_localizedFormat);
}

void LocalizedObject::Describe(engine::TypeBuilder<LocalizedObject>& b) {
  b.field("mTerm", &LocalizedObject::mTerm);
}

// A new content type of these components has to be added here as well as given a Describe method.
void RegisterFrameworkServicesComponentsLocalizationTypes(engine::TypeRegistry& registry) {
  registry.Register<LocalizedFormat>();
  registry.Register<LocalizedObject>();
  registry.Register<FormatTextLocalize>();
  registry.Register<MeshRendererMaterialLocalization>();
  registry.Register<MeshRendererMaterialTextureLocalization>();
  registry.Register<TextParamsLocalize>();
}

}  // namespace Zarn::Localization
