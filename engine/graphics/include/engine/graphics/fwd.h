/*
 * Naming a type here lets a header hold pointers or references to it without including its
 * definition; code that creates one, calls its members or derives from it still needs the full
 * header.
 */
#pragma once

// Declarations of this module's types, for headers that only name them.

namespace engine {

class Camera;
class DrawSink;
class Graphics;
class GraphicsModule;
class IOnWillRenderObject;
class ImageCodec;
class LineRenderer;
class Material;
class MaterialPropertyBlock;
class MaterialView;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Rasterizer;
class RenderTarget;
class RenderTexture;
class RenderTexturePool;
class Renderer;
class Screen;
class ScreenCapture;
class Shader;
class SortingGroup;
class SortingLayer;
class Sprite;
class SpriteMask;
class SpriteRenderer;
class Texture;
class Texture2D;
class TrailRenderer;
class WillRenderObject;
// The struct or class keyword should match the definition's, as Frustum's does, because the
// Microsoft ABI encodes it in mangled names and a mismatch can fail to link.
struct Frustum;
struct ImageMeta;
struct MaterialDesc;
struct MeshDesc;
struct PixelView;
struct SpriteMeta;

}  // namespace engine
