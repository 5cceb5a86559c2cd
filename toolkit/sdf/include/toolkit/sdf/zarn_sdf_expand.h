#pragma once

#include "engine/math/bounds_int.h"
#include "toolkit/sdf/zarn_sdf_pre_processor_config.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Fx::Sprites::SdfPipeline {

// Crops to the pixels whose alpha is at least the cut-off (when `crop`) and surrounds the result
// with `expandSize` pixels of white at alpha 0, the room the distance field's outside ramp needs.
// Too few opaque pixels for the padding throw TransparentImageException.
class ZarnSdfExpand : public ZarnSdfPreProcessorConfig {
 public:
  explicit ZarnSdfExpand(float alphaCutoff = 0.9f, int expandSize = 32, bool crop = true)
      : ZarnSdfPreProcessorConfig("ZarnSdfExpand"),
        _alphaCutoff(alphaCutoff),
        _expandSize(expandSize),
        _crop(crop) {}

  static constexpr std::string_view kTypeName = "Zarn.Fx.Sprites.SdfPipeline.ZarnSdfExpand";
  static void Describe(engine::TypeBuilder<ZarnSdfExpand>& b);

  int expandSize() const { return _expandSize; }

  RGBAImage Process(const RGBAImage& image) const override;
  // The same; `bounds` gets the covered box (RGBAImage::SetTransparentPaddings).
  RGBAImage Process(const RGBAImage& image, engine::BoundsInt& bounds) const;

  std::string_view typeName() const override { return kTypeName; }

 private:
  float _alphaCutoff;
  int _expandSize;
  bool _crop;
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
