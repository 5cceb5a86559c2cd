#include "toolkit/sdf/zarn_sdf_expand.h"

namespace Zarn::Fx::Sprites::SdfPipeline {
namespace {

// Fills the padding and whatever is read beyond the source.
constexpr engine::Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace

RGBAImage ZarnSdfExpand::Process(const RGBAImage& image) const {
  engine::BoundsInt unused;
  return Process(image, unused);
}

RGBAImage ZarnSdfExpand::Process(const RGBAImage& image, engine::BoundsInt& bounds) const {
  return image.SetTransparentPaddings(_expandSize, _alphaCutoff, kClearWhite, _crop, bounds);
}

}  // namespace Zarn::Fx::Sprites::SdfPipeline
