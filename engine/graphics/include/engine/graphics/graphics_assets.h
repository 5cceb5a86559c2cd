#pragma once

// Pictures and materials as assets by address. GraphicsModule::Install registers their loaders
// with the asset system, and applies the project's screen size and sorting layers whenever a
// content folder is opened.
//
// "Texture": a PNG or JPG file, with its metadata in "<file>.meta.json" beside it when there is
// one (an ImageMeta: filter, wrap and sprites). The asset is the Texture2D, named after the file;
// its sprites are parts of it, loaded by "<address>#<sprite name>" and destroyed with it, so
// nothing of a picture outlives its asset. Sprite names are unique and not empty.
//   {"filter": 0, "wrap": 0, "sprites": [{"name": "face", "rect": [0, 0, 32, 32],
//    "pivot": [0.5, 0.5], "ppu": 100, "border": [0, 0, 0, 0], "physicsShapes": [[[0, 0], ...]]}]}
//
// "Material": a "*.material.json" (a MaterialDesc): the shader's registered name and values for
// its properties; texture properties name a texture asset by address, which the material's load
// loads and holds until the material is destroyed.
//   {"shader": "Engine/Sprite", "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}],
//    "textures": [{"name": "_MainTex", "texture": "textures/paper"}]}
//
// Picture files have the asset system's size limit (content_limits::kMaxFileBytes) and the
// codecs' limits on decoded sizes. Pictures are decoded on the main thread, when their load is
// prepared.

#include <memory>
#include <string_view>

namespace engine {

struct AssetSource;
class PreparedAsset;
struct ProjectSettings;

namespace asset_types {
inline constexpr std::string_view kTexture = "Texture";
inline constexpr std::string_view kMaterial = "Material";
}  // namespace asset_types

// The loaders' first step, for the asset system (and the fuzz target): parse and check the file,
// decode a picture; ContentError naming the file and the place for anything wrong.
std::unique_ptr<PreparedAsset> PreparePicture(const AssetSource& source);
std::unique_ptr<PreparedAsset> PrepareMaterial(const AssetSource& source);

// Registers the "Texture" and "Material" loaders and the project settings the graphics module
// applies (the screen's size, the sorting layers). Needs the asset system installed.
void RegisterGraphicsAssets();

// Sets the screen's size and the sorting layers from the project's settings.
void ApplyProjectGraphics(const ProjectSettings& settings);

}  // namespace engine
