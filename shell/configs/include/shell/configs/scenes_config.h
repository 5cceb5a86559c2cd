#pragma once

#include <string_view>

#include "engine/assets/asset_reference.h"
#include "engine/core/object.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Configs::Common {

// The scenes the game loads by name: the main menu, the collections book and the debugging
// scene, as addressed scene references. The composition root binds the one asset for the run.
class ScenesConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Common.ScenesConfig";
  static void Describe(engine::TypeBuilder<ScenesConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const engine::AssetReference& MenuSceneReference() const { return _menuSceneReference; }
  const engine::AssetReference& CollectionsSceneReference() const {
    return _collectionsSceneReference;
  }
  const engine::AssetReference& DebuggingSceneReference() const { return _debuggingSceneReference; }

 private:
  engine::AssetReference _menuSceneReference;
  engine::AssetReference _collectionsSceneReference;
  engine::AssetReference _debuggingSceneReference;
};

}  // namespace TuffinWickley::Configs::Common
