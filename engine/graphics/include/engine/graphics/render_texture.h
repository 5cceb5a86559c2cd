#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/math/color.h"

namespace engine {

// A texture that cameras and copies draw into. Its pixels exist between Create (or the first
// use as a target) and Release; the object itself lives until it is destroyed. A depth of 24
// bits or more brings an 8-bit stencil buffer, which sprite masks and stencil shaders use; the
// rasterizer does no depth test, so the depth itself is not stored.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits, TextureFormat format = TextureFormat::ARGB32);
  ~RenderTexture() override;

  int depth() const { return _depthBits; }
  bool hasStencil() const { return _depthBits >= 24; }

  // Allocates the pixels (cleared to transparent black); true when they exist afterwards.
  bool Create();
  bool IsCreated() const { return !storage().empty(); }
  // Frees the pixels; the next use creates them again, cleared.
  void Release();

  // The stencil values, one byte per pixel, empty without a stencil buffer or storage.
  std::vector<std::uint8_t>& stencil() {
    WritePendingStencil();
    return _stencil;
  }
  const std::vector<std::uint8_t>& stencil() const {
    WritePendingStencil();
    return _stencil;
  }
  // Clears the stencil to `value` when it is next used (stencil()): a frame whose draws never
  // touch the stencil then costs no pass over it.
  void ClearStencilLater(std::uint8_t value);

  // Clears colour and/or depth and stencil (creating the texture first).
  void Clear(bool clearDepth, bool clearColor, Color color);

  // The render target that draws and reads without an explicit target go to (Graphics copies,
  // RenderTarget::Clear, Texture2D::ReadPixels). Null means the screen.
  static RenderTexture* active();
  // Makes `target` (created if need be) the active one; null selects the screen.
  static void SetActive(RenderTexture* target);

  std::string_view typeName() const override { return "RenderTexture"; }

 private:
  void WritePendingStencil() const;

  int _depthBits = 0;
  mutable std::vector<std::uint8_t> _stencil;
  mutable std::optional<std::uint8_t> _pendingStencil;
};

// Clears the active render target (RenderTexture::active, or the screen).
class RenderTarget {
 public:
  static void Clear(bool clearDepth, bool clearColor, Color color);
};

}  // namespace engine
