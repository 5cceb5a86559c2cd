#pragma once

#include "toolkit/sdf/zarn_sdf_pre_processor_config.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites::SdfPipeline {

// Bleeds the edge colours outward: transparent pixels (alpha below the cut-off) reached from the
// opaque area take, breadth first, the average r, g and b of their neighbours that have a colour
// by then, and keep their own alpha. Transparent areas that touch no opaque pixel keep theirs.
class ZarnFillTransparentColor : public ZarnSdfPreProcessorConfig {
 public:
  explicit ZarnFillTransparentColor(float alphaCutoff = 0.9f)
      : ZarnSdfPreProcessorConfig("ZarnFillTransparentColor"), _alphaCutoff(alphaCutoff) {}

  static constexpr std::string_view kTypeName =
      "Zarn.Fx.Sprites.SdfPipeline.ZarnFillTransparentColor";
  static void Describe(engine::TypeBuilder<ZarnFillTransparentColor>& b);

  RGBAImage Process(const RGBAImage& image) const override;
  std::string_view typeName() const override { return kTypeName; }

 private:
  float _alphaCutoff;
};

// An unchanged copy of the image (the cut-off is kept for the configuration's sake).
class ZarnAntiAliasingTransparentColor : public ZarnSdfPreProcessorConfig {
 public:
  explicit ZarnAntiAliasingTransparentColor(float alphaCutoff = 0.9f)
      : ZarnSdfPreProcessorConfig("ZarnAntiAliasingTransparentColor"), _alphaCutoff(alphaCutoff) {}

  static constexpr std::string_view kTypeName =
      "Zarn.Fx.Sprites.SdfPipeline.ZarnAntiAliasingTransparentColor";
  static void Describe(engine::TypeBuilder<ZarnAntiAliasingTransparentColor>& b);

  float alphaCutoff() const { return _alphaCutoff; }
  RGBAImage Process(const RGBAImage& image) const override { return image; }
  std::string_view typeName() const override { return kTypeName; }

 private:
  float _alphaCutoff;
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
