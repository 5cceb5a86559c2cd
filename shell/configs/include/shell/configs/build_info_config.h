#pragma once

#include <string_view>

#include "engine/core/object.h"
#include "engine/reflect/type_builder.h"
#include "framework/services/core/build_info.h"

namespace TuffinWickley::Configs::Common {

// The build's information as a configuration asset, so content can name it where a component
// needs it: the build process writes the record, the game only reads it.
class BuildInfoConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Common.BuildInfoConfig";
  static void Describe(engine::TypeBuilder<BuildInfoConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const Zarn::Core::App::BuildInfo& buildInfo() const { return _buildInfo; }

 private:
  Zarn::Core::App::BuildInfo _buildInfo;
};

}  // namespace TuffinWickley::Configs::Common
