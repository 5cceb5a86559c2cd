/*
 * Gives sprite effect tests short ways to build the objects they need on top of the engine's own
 * test fixture. The helpers return references to live engine objects, which a test goes on to
 * configure; AddSprite builds on WhiteSprite for its picture.
 */
#pragma once

#include <string>

#include "engine/core/object_store.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/rect.h"
#include "engine/math/vec3.h"
#include "engine/testing/test_engine.h"

namespace Zarn::Fx::testing {

class SpriteEffectsTest : public engine::testing::TestEngine {
 protected:
  // An inactive object, so its components can be set up before they wake (SetActive(true)).
  static engine::SceneObject& Dormant(const std::string& name) {
    engine::SceneObject& object = engine::SceneObject::Create(name);
    object.SetActive(false);
    return object;
  }

  // Returns the transform of an otherwise empty object, for components that take a position from
  // another object.
  static engine::Transform& Marker(const std::string& name, engine::Vec3 position) {
    engine::SceneObject& marker = engine::SceneObject::Create(name);
    marker.transform().SetPosition(position);
    return marker.transform();
  }

  // A sprite of one white texel drawn `units` wide.
  engine::Sprite& WhiteSprite(float units = 1.0f) {
    engine::Texture2D& texture = engine::ObjectStore::Create<engine::Texture2D>(1, 1);
    texture.SetPixel(0, 0, engine::Color::white);
    // One texel at 1 / units pixels per unit is `units` wide: for 2, 1 / 0.5 = 2. Zero is not a
    // valid width, as it would divide by zero.
    return engine::Sprite::Create(texture, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}, 1.0f / units, 0,
                                  engine::SpriteMeshType::FullRect);
  }

  engine::SpriteRenderer& AddSprite(const std::string& name, engine::Vec3 position,
                                    engine::Transform* parent = nullptr) {
    engine::SceneObject& object = parent != nullptr ? engine::SceneObject::Create(name, *parent)
                                                    : engine::SceneObject::Create(name);
    object.transform().SetPosition(position);
    engine::SpriteRenderer& renderer = object.AddComponent<engine::SpriteRenderer>();
    // Every call makes a new texture and sprite, so take counts of live textures after adding
    // sprites.
    renderer.SetSprite(&WhiteSprite());
    return renderer;
  }
};

}  // namespace Zarn::Fx::testing
