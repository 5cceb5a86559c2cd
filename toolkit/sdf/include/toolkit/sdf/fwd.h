#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Fx::Sprites::SdfPipeline {

struct SdfPixel;
class SdfImage;
class ZarnSdfGenerator;

}  // namespace Zarn::Fx::Sprites::SdfPipeline
