#include "toolkit/sdf/zarn_sdf_generator.h"

#include <algorithm>

#include "toolkit/sdf/sdf_image.h"

namespace Zarn::Fx::Sprites::SdfPipeline {
namespace {

void Transform(SdfImage& image, float postProcessDistance) {
  image.ComputeEdgeGradients();
  image.GenerateDistanceTransform();
  image.PostProcess(postProcessDistance);
}

}  // namespace

RGBAImage ZarnSdfGenerator::Generate(const RGBAImage& source, int maxInside, int maxOutside,
                                     int postProcessDistance) {
  const auto refine = static_cast<float>(std::max(1, postProcessDistance));
  const float inScale = 1.0f / static_cast<float>(std::max(1, maxInside));
  const float outScale = 1.0f / static_cast<float>(std::max(1, maxOutside));

  // Inverted first: the transparent pixels are the covered area, so each opaque pixel's distance
  // is its depth inside the shape.
  SdfImage sdf(source, true);
  Transform(sdf, refine);
  const int width = sdf.width();
  const int height = sdf.height();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) sdf(x, y).CalcInAlpha(inScale);
  }
  // Then as it is: each transparent pixel's distance is its distance from the shape.
  sdf.SetAlpha(source, false);
  Transform(sdf, refine);

  RGBAImage result(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      SdfPixel& pixel = sdf(x, y);
      pixel.CalcOutAlpha(outScale);
      pixel.CalcResultAlpha();
      result(x, y) = pixel.sourceColor.WithAlpha(pixel.resultAlpha);
    }
  }
  return result;
}

}  // namespace Zarn::Fx::Sprites::SdfPipeline
