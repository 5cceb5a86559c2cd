#pragma once

#include "engine/math/color.h"
#include "toolkit/sdf/zarn_sdf_pre_processor_config.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// The steps that turn alpha into all or nothing at a cut-off. Mind the edge: an alpha exactly at
// the cut-off is opaque for ZarnSdfSolidAlpha but transparent for the two fills.
namespace Zarn::Fx::Sprites::SdfPipeline {

// Keeps the colour; alpha becomes 0 below the cut-off and 1 from it on.
class ZarnSdfSolidAlpha : public ZarnSdfPreProcessorConfig {
 public:
  explicit ZarnSdfSolidAlpha(float alphaCutoff = 0.9f)
      : ZarnSdfPreProcessorConfig("ZarnSdfSolidAlpha"), _alphaCutoff(alphaCutoff) {}

  static constexpr std::string_view kTypeName = "Zarn.Fx.Sprites.SdfPipeline.ZarnSdfSolidAlpha";
  static void Describe(engine::TypeBuilder<ZarnSdfSolidAlpha>& b);

  RGBAImage Process(const RGBAImage& image) const override;
  std::string_view typeName() const override { return kTypeName; }

 private:
  float _alphaCutoff;
};

// Every pixel takes the colour's r, g and b (not its alpha), with alpha 1 above the cut-off and
// 0 otherwise.
class ZarnFillColor : public ZarnSdfPreProcessorConfig {
 public:
  explicit ZarnFillColor(float alphaCutoff = 0.9f, engine::Color color = engine::Color::white)
      : ZarnSdfPreProcessorConfig("ZarnFillColor"), _alphaCutoff(alphaCutoff), _color(color) {}

  static constexpr std::string_view kTypeName = "Zarn.Fx.Sprites.SdfPipeline.ZarnFillColor";
  static void Describe(engine::TypeBuilder<ZarnFillColor>& b);

  RGBAImage Process(const RGBAImage& image) const override;
  std::string_view typeName() const override { return kTypeName; }

 private:
  float _alphaCutoff;
  engine::Color _color;
};

// Every pixel takes the most frequent colour (all four channels equal) among the pixels above
// the cut-off, with alpha 1 above the cut-off and 0 otherwise. Of colours counted equally often
// the one seen first latest in the scan (rows from y = 0) wins. Without a pixel above the cut-off
// there is no colour to choose: std::invalid_argument.
class ZarnFillDominantColor : public ZarnSdfPreProcessorConfig {
 public:
  explicit ZarnFillDominantColor(float alphaCutoff = 0.9f)
      : ZarnSdfPreProcessorConfig("ZarnFillDominantColor"), _alphaCutoff(alphaCutoff) {}

  static constexpr std::string_view kTypeName = "Zarn.Fx.Sprites.SdfPipeline.ZarnFillDominantColor";
  static void Describe(engine::TypeBuilder<ZarnFillDominantColor>& b);

  RGBAImage Process(const RGBAImage& image) const override;
  std::string_view typeName() const override { return kTypeName; }

 private:
  float _alphaCutoff;
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
