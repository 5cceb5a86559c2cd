#pragma once

namespace engine {

class Material;
class RenderTexture;
class Texture;

// Whole-texture copies between textures and render targets.
class Graphics {
 public:
  // Copies every pixel of `source` into `destination`, which must have the same size (logged
  // and skipped otherwise). Formats convert as pixel reads and writes do. A render texture is
  // created first.
  static void CopyPixels(const Texture& source, Texture& destination);

  // Draws `source` over the whole of `destination`: with a material, a quad drawn with it and
  // `source` as its "_MainTex"; without one, an opaque copy (scaled with bilinear sampling when
  // the sizes differ). The destination's stencil is left alone.
  static void Copy(const Texture& source, RenderTexture& destination,
                   const Material* material = nullptr);
};

}  // namespace engine
