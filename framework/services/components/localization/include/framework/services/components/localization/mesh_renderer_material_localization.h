#pragma once

// Per-language looks of a mesh renderer. The label's translation names one of the label's
// referenced objects: a material put into one of the renderer's slots, or a picture given to
// the material in that slot as its main texture. OnModifyLocalization is bound as a handler of
// the label's localize event; an empty translation changes nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/localization/localized_label.h"
#include "engine/reflect/fwd.h"

namespace Zarn::Localization {

namespace detail {

// What both components share: their caches, looked up on their own object whenever missing.
class MeshRendererLocalizationBase : public engine::Behaviour {
 public:
  int _targetMaterialIndex = 0;

 protected:
  MeshRendererLocalizationBase() = default;
  // A copy finds its own renderer and label.
  MeshRendererLocalizationBase(const MeshRendererLocalizationBase& other)
      : engine::Behaviour(other), _targetMaterialIndex(other._targetMaterialIndex) {}

  engine::MeshRenderer* Mesh();
  engine::LocalizedLabel* Localize();
  // The translation about to be applied, when there is one and the caches are found; empty
  // otherwise.
  std::string PendingName();
  // The renderer's shared materials, when the target slot lies inside them (logged otherwise).
  bool TakeMaterials(std::vector<engine::Material*>& materials, std::string_view component);

 private:
  engine::Ref<engine::MeshRenderer> _mesh;
  engine::Ref<engine::LocalizedLabel> _localize;
};

}  // namespace detail

class MeshRendererMaterialLocalization : public detail::MeshRendererLocalizationBase {
  ENGINE_COMPONENT(MeshRendererMaterialLocalization,
                   "Zarn.Localization.MeshRendererMaterialLocalization");

 public:
  static void Describe(engine::TypeBuilder<MeshRendererMaterialLocalization>& b);
  // Puts the material the translation names into the target slot (none when the label holds no
  // material of that name).
  void OnModifyLocalization();
};

class MeshRendererMaterialTextureLocalization : public detail::MeshRendererLocalizationBase {
  ENGINE_COMPONENT(MeshRendererMaterialTextureLocalization,
                   "Zarn.Localization.MeshRendererMaterialTextureLocalization");

 public:
  static void Describe(engine::TypeBuilder<MeshRendererMaterialTextureLocalization>& b);
  // Gives the target slot's material the picture the translation names as its main texture.
  // The shared material itself changes, so every renderer using it shows the picture.
  void OnModifyLocalization();
};

}  // namespace Zarn::Localization
