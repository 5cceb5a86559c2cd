#pragma once

#include "toolkit/images/rgba_image.h"

namespace Zarn::Fx::Sprites::SdfPipeline {

class ZarnSdfGenerator {
 public:
  // A distance-field copy of `source`: the same colours, with an alpha that is 0.5 on the
  // outline, rises to 1 at `maxInside` pixels inside the shape and falls to 0 at `maxOutside`
  // pixels outside it. Distances below `postProcessDistance` are refined. Values below 1 count
  // as 1. The source is not changed.
  static RGBAImage Generate(const RGBAImage& source, int maxInside, int maxOutside,
                            int postProcessDistance);
};

}  // namespace Zarn::Fx::Sprites::SdfPipeline
