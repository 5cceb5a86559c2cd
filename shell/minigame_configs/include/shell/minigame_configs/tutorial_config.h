#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/reflect/type_builder.h"

namespace TuffinWickley::Configs::Tutorials {

// A tutorial: its id is what the main record lists once the tutorial is completed.
class TutorialConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Configs.Tutorials.TutorialConfig";
  static void Describe(engine::TypeBuilder<TutorialConfig>& b);
  std::string_view typeName() const override { return kTypeName; }

  const std::string& ID() const { return _id; }

 private:
  std::string _id;
};

}  // namespace TuffinWickley::Configs::Tutorials
