/*
 * Tells the engine's reflection which settings of the pre-processing steps and of the creation
 * config can be set from data. Each Describe ties a field name to a member, and
 * RegisterToolkitSdfTypes hands the types to a registry so that assets can name them. The strings
 * are the keys that asset files use, so changing one breaks the assets that set it, while a member
 * can be renamed freely as long as its string stays.
 */
#include "toolkit/sdf/sdf_types.h"

#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "toolkit/sdf/alpha_cut_pre_processors.h"
#include "toolkit/sdf/transparent_color_pre_processors.h"
#include "toolkit/sdf/zarn_sdf_creation_config.h"
#include "toolkit/sdf/zarn_sdf_expand.h"

namespace Zarn::Fx::Sprites::SdfPipeline {

void ZarnSdfExpand::Describe(engine::TypeBuilder<ZarnSdfExpand>& b) {
  b.field("_alphaCutoff", &ZarnSdfExpand::_alphaCutoff)
      .field("_expandSize", &ZarnSdfExpand::_expandSize)
      .field("_crop", &ZarnSdfExpand::_crop);
}

void ZarnSdfSolidAlpha::Describe(engine::TypeBuilder<ZarnSdfSolidAlpha>& b) {
  b.field("_alphaCutoff", &ZarnSdfSolidAlpha::_alphaCutoff);
}

void ZarnFillColor::Describe(engine::TypeBuilder<ZarnFillColor>& b) {
  b.field("_alphaCutoff", &ZarnFillColor::_alphaCutoff).field("_color", &ZarnFillColor::_color);
}

void ZarnFillDominantColor::Describe(engine::TypeBuilder<ZarnFillDominantColor>& b) {
  b.field("_alphaCutoff", &ZarnFillDominantColor::_alphaCutoff);
}

void ZarnFillTransparentColor::Describe(engine::TypeBuilder<ZarnFillTransparentColor>& b) {
  b.field("_alphaCutoff", &ZarnFillTransparentColor::_alphaCutoff);
}

void ZarnAntiAliasingTransparentColor::Describe(
    engine::TypeBuilder<ZarnAntiAliasingTransparentColor>& b) {
  b.field("_alphaCutoff", &ZarnAntiAliasingTransparentColor::_alphaCutoff);
}

void ZarnSdfCreationConfig::Describe(engine::TypeBuilder<ZarnSdfCreationConfig>& b) {
  // This field holds references to other assets, the steps themselves, and their order in the
  // asset is the order in which they are meant to run; the remaining fields are plain values.
  b.field("_preProcessors", &ZarnSdfCreationConfig::_preProcessors)
      .field("_insideDistance", &ZarnSdfCreationConfig::_insideDistance)
      .field("_outsideDistance", &ZarnSdfCreationConfig::_outsideDistance)
      .field("_postProcessDistance", &ZarnSdfCreationConfig::_postProcessDistance)
      .field("_postFix", &ZarnSdfCreationConfig::_postFix)
      .field("_importFolder", &ZarnSdfCreationConfig::_importFolder)
      .field("_importSearchPattern", &ZarnSdfCreationConfig::_importSearchPattern);
}

// Has to run before an asset of one of these types is loaded, as the settings test does. A new
// step needs its own Describe and a line here.
void RegisterToolkitSdfTypes(engine::TypeRegistry& registry) {
  registry.Register<ZarnSdfExpand>();
  registry.Register<ZarnSdfSolidAlpha>();
  registry.Register<ZarnFillColor>();
  registry.Register<ZarnFillDominantColor>();
  registry.Register<ZarnFillTransparentColor>();
  registry.Register<ZarnAntiAliasingTransparentColor>();
  registry.Register<ZarnSdfCreationConfig>();
}

}  // namespace Zarn::Fx::Sprites::SdfPipeline
