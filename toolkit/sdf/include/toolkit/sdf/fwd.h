#pragma once

// Declarations of this module's types, for headers that only name them.

namespace Zarn::Fx::Sprites::SdfPipeline {

struct SdfPixel;
class SdfImage;
class ZarnSdfGenerator;
class ZarnSdfPreProcessorConfig;
class ZarnSdfExpand;
class ZarnSdfSolidAlpha;
class ZarnFillColor;
class ZarnFillDominantColor;
class ZarnFillTransparentColor;
class ZarnAntiAliasingTransparentColor;
struct FillPixel;
class FillPixelsImage;
class ZarnSdfCreationConfig;

}  // namespace Zarn::Fx::Sprites::SdfPipeline
