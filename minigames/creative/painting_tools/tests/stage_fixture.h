/*
 * Writes a small content folder and opens it, so that tests get stages, palettes and patterns
 * through asset loads. SetUp registers a stage template for each placer and pool size, opens the
 * folder and then creates the sprites. MakeStage finds a template by the address StageAddress
 * builds, so it can only instantiate the registered pairs. The stage JSON is put together as text,
 * with ids joining the placer's stamp list to the child objects.
 */
#pragma once

// A painter's stage made as content makes it: a template holding a placer and its pool of stamp
// sprites, with the brush materials as material assets, so the placers' content fields and
// copies are the ones the game uses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/testing/content_folder.h"
#include "minigames/creative/painting_tools/painting_tools_types.h"
#include "minigames/testing/minigames_test_engine.h"

namespace TuffinWickley::Minigames::testing {

class StageTest : public MinigamesTestEngine<RegisterCreativePaintingToolsTypes> {
 protected:
  void SetUp() override {
    MinigamesTestEngine::SetUp();
    // Loads have to finish inside the call that starts them: MakeStage and Load check IsDone at
    // once and use the result without ticking a frame.
    engine::Assets::SetLoadLatencyFrames(0);
    content.emplace();
    content->Entry("materials/brush", "materials/brush.material.json", "Material",
                   R"({"shader": "Engine/Sprite", "floats": [{"name": "_Hardness", "value": 1}]})");
    // A hardness of 2 against the brush's 1 lets a test tell which template a material copy came
    // from.
    content->Entry("materials/eraser", "materials/eraser.material.json", "Material",
                   R"({"shader": "Engine/Sprite", "floats": [{"name": "_Hardness", "value": 2}]})");
    // Another pool size needs an entry here before a test can ask for it. A pool of 4 is small
    // enough to cap a move that calls for five stamps.
    for (int pool : {0, 4, 10}) {
      for (std::string_view placer : {"Coloring", "ShapeCreate", "ColoringMath"}) {
        const std::string address = StageAddress(placer, pool);
        content->Entry(address, address + ".prefab.json", "Template", StageTemplate(placer, pool));
      }
    }
    engine::Texture2D picture(4, 4);
    const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(picture);
    // The view carries its length, because PNG bytes can include zeros that would end a C string.
    content->Entry("textures/pattern", "textures/pattern.png", "Texture",
                   std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    content->Entry("palettes/shape", "palettes/Palette.asset.json", "Config",
                   R"({"type": "TuffinWickley.Minigames.ShapeCreate.ColorCollection",
                       "fields": {"_colors": [[1, 0, 0, 1], [0, 1, 0, 1]]}})");
    content->Entry("patterns/shape", "patterns/Patterns.asset.json", "Config",
                   R"({"type": "TuffinWickley.Minigames.ShapeCreate.TextureCollection",
                       "fields": {"_textures": [{"$asset": "textures/pattern"}]}})");
    // A failed Open returns from SetUp here, which leaves the sprite pointers below null.
    ASSERT_TRUE(content->Open());
    brushTexture = &engine::ObjectStore::Create<engine::Texture2D>(8, 8);
    brush = &engine::Sprite::Create(*brushTexture, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f});
    stampSprite = &engine::Sprite::Create(*brushTexture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f});
  }

  static std::string StageAddress(std::string_view placer, int pool) {
    return "stages/" + std::string(placer) + std::to_string(pool);
  }

  // The stage root: its placer's fields name every stamp child and the materials.
  static std::string StageTemplate(std::string_view placer, int pool) {
    std::string stamps;
    std::string children;
    for (int i = 0; i < pool; ++i) {
      // Stamp 0 gets id 2, stamp 1 id 3 and so on. The same id goes into the placer's reference
      // and into the child, so the list order is the child order.
      const std::string id = std::to_string(i + 2);
      if (i > 0) {
        stamps += ", ";
        children += ", ";
      }
      stamps += R"({"$id": )" + id + R"(, "component": "Engine.SpriteRenderer"})";
      children += R"({"id": )" + id + R"(, "name": "Stamp)" + std::to_string(i) +
                  R"(", "components": [{"type": "Engine.SpriteRenderer"}]})";
    }
    // ColoringMath takes separate draw and erase materials; the other two placers have a single
    // _material field.
    const std::string materials =
        placer == "ColoringMath"
            ? R"("_drawMaterial": {"$asset": "materials/brush"}, "_eraseMaterial": {"$asset": "materials/eraser"})"
            : R"("_material": {"$asset": "materials/brush"})";
    return R"({"objects": [{"name": "Stage", "components": [{"type": "TuffinWickley.Minigames.)" +
           std::string(placer) + R"(.ToolController", "fields": {"_spriteRenderers": [)" + stamps +
           "], " + materials + R"(}}], "children": [)" + children + "]}]}";
  }

  // A fresh copy of the stage, as a painter's scene would hold it.
  template <class Placer>
  Placer& MakeStage(std::string_view placer, int pool) {
    engine::LoadHandle<engine::SceneObject> made =
        engine::Assets::InstantiateAsync(StageAddress(placer, pool));
    EXPECT_TRUE(made.IsDone()) << made.error();
    return *made.Result()->template GetComponent<Placer>();
  }

  // A loaded asset of the stage's content; the load is held until the engine goes.
  template <class T>
  T& Load(std::string_view address) {
    engine::LoadHandle<T> load = engine::Assets::LoadAssetAsync<T>(address);
    EXPECT_TRUE(load.IsDone()) << load.error();
    return *load.Result();
  }

  std::optional<engine::testing::ContentFolder> content;
  // Null until SetUp has opened the content. Both sprites are cut from this one texture, the brush
  // from all of it and the stamp from a 4 by 4 part, so tests tell them apart by pointer.
  engine::Texture2D* brushTexture = nullptr;
  engine::Sprite* brush = nullptr;
  engine::Sprite* stampSprite = nullptr;
};

}  // namespace TuffinWickley::Minigames::testing
