/*
 * Bundles references to pre-processing steps with three distances and some file naming texts in
 * one engine object. The steps and the name come in through the constructor; the other settings
 * have defaults and accessors but no setters. Nothing here runs a step or checks a value.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "toolkit/sdf/zarn_sdf_pre_processor_config.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites::SdfPipeline {

// The settings of one distance-field authoring run: the pre-processors in order, and the
// distances for ZarnSdfGenerator::Generate (inside, outside, refinement).
class ZarnSdfCreationConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Fx.Sprites.SdfPipeline.ZarnSdfCreationConfig";
  static constexpr std::string_view defaultName = "_SdfCreationConfig";
  static void Describe(engine::TypeBuilder<ZarnSdfCreationConfig>& b);

  // With both arguments defaulted, the object can be made without any, as creation by type alone
  // requires.
  explicit ZarnSdfCreationConfig(
      std::vector<engine::Ref<ZarnSdfPreProcessorConfig>> preProcessors = {},
      std::string name = std::string(defaultName))
      : engine::Object(std::move(name)), _preProcessors(std::move(preProcessors)) {}

  const std::vector<engine::Ref<ZarnSdfPreProcessorConfig>>& preProcessors() const {
    return _preProcessors;
  }
  // The distances are returned as stored, so zero or negative settings reach the caller.
  int insideDistance() const { return _insideDistance; }
  int outsideDistance() const { return _outsideDistance; }
  int postProcessDistance() const { return _postProcessDistance; }
  const std::string& postFix() const { return _postFix; }
  const std::string& importFolder() const { return _importFolder; }
  const std::string& importSearchPattern() const { return _importSearchPattern; }

  std::string_view typeName() const override { return kTypeName; }

 private:
  std::vector<engine::Ref<ZarnSdfPreProcessorConfig>> _preProcessors;
  int _insideDistance = 32;
  // Equals the default expandSize of ZarnSdfExpand, so by default the padding is as wide as the
  // outside ramp.
  int _outsideDistance = 32;
  int _postProcessDistance = 32;
  std::string _postFix = "Sdf.png";
  std::string _importFolder = "SdfSprites";
  std::string _importSearchPattern = "*.png";
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
