/*
 * Connects graphics to the asset system: textures and materials get loaders chosen by file
 * extension, and project settings flow on to the screen and the sorting layers.
 * GraphicsModule::Install calls RegisterGraphicsAssets, which hands over function pointers and
 * loads nothing itself.
 */
#include "engine/graphics/graphics_assets.h"

#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/project_settings.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/sorting_layer.h"
#include "engine/graphics/texture_format.h"

namespace engine {

// Keeps the two limits equal at compile time, so changing one without the other stops the build.
static_assert(ScreenSettings::kMaxSide == kMaxTextureSize,
              "the project's screen must fit a render target");

void RegisterGraphicsAssets() {
  Assets::RegisterLoader(std::string(asset_types::kTexture), {".png", ".jpg", ".jpeg"},
                         &PreparePicture, ".meta.json");
  Assets::RegisterLoader(std::string(asset_types::kMaterial), {".material.json"}, &PrepareMaterial);
  Assets::AddProjectSettingsHandler(&ApplyProjectGraphics);
}

void ApplyProjectGraphics(const ProjectSettings& settings) {
  Screen::SetResolution(settings.screen.width, settings.screen.height);
  SortingLayer::SetLayers(settings.sortingLayers);
}

}  // namespace engine
