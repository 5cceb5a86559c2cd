/*
 * Groups the settings as private fields whose defaults are set beside them; callers can only read
 * them, and Describe, a static member and so able to name private fields, hands them to the
 * reflection builder.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"
#include "engine/math/color.h"

namespace engine {
// Declared without a body because Describe takes the builder only by reference; the source file
// defining Describe includes the full template.
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites::Coloring {

// The settings from which authoring builds coloring pictures out of PNG files. Nothing in the
// game reads them.
class ZarnColoringCreationConfig : public engine::Object {
 public:
  static constexpr std::string_view kTypeName =
      "Zarn.Fx.Sprites.Coloring.ZarnColoringCreationConfig";
  static constexpr std::string_view defaultName = "_ColoringCreationConfig";
  static void Describe(engine::TypeBuilder<ZarnColoringCreationConfig>& b);

  // The view is turned into a string explicitly, since std::string has no implicit conversion from
  // std::string_view.
  explicit ZarnColoringCreationConfig(std::string name = std::string(defaultName))
      : engine::Object(std::move(name)) {}

  engine::Color contourColor() const { return _contourColor; }
  int downSampleRate() const { return _downSampleRate; }
  int expandAreas() const { return _expandAreas; }
  int collapsePaletteEps() const { return _collapsePaletteEps; }
  int majorColorLimit() const { return _majorColorLimit; }
  int squareLimit() const { return _squareLimit; }
  float alphaCutOff() const { return _alphaCutOff; }
  const std::string& importFolder() const { return _importFolder; }
  const std::string& importSearchPattern() const { return _importSearchPattern; }

  std::string_view typeName() const override { return kTypeName; }

 private:
  // These defaults hold for every new object, as the constructor sets only the name. A new field
  // must also be listed in Describe to become part of the described type.
  engine::Color _contourColor{0.0f, 0.0f, 0.0f, 1.0f};
  int _downSampleRate = 2;
  int _expandAreas = 4;
  int _collapsePaletteEps = 16;
  int _majorColorLimit = 128;
  int _squareLimit = 16;
  float _alphaCutOff = 0.99f;
  std::string _importFolder = "ColoringSprites";
  std::string _importSearchPattern = "*.png";
};

}  // namespace Zarn::Fx::Sprites::Coloring
