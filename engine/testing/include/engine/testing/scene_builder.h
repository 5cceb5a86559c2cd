#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/vec3.h"

namespace engine::testing {

// A fluent description of an object tree for tests. Build makes the whole tree first and
// activates it last, so components wake depth-first pre-order as an instantiated copy would.
//
//   SceneObject& root = SceneBuilder("Root").With<Spinner>(2.0f)
//                           .Child(SceneBuilder("Hand").Tag("Player").Inactive())
//                           .Build();
class SceneBuilder {
 public:
  explicit SceneBuilder(std::string name) : _name(std::move(name)) {}

  SceneBuilder& Tag(std::string tag) {
    _tag = std::move(tag);
    return *this;
  }
  SceneBuilder& Layer(int layer) {
    _layer = layer;
    return *this;
  }
  SceneBuilder& Position(Vec3 position) {
    _position = position;
    return *this;
  }
  SceneBuilder& Inactive() {
    _active = false;
    return *this;
  }
  // The arguments are copied now and passed to the constructor at Build.
  template <class T, class... Args>
  SceneBuilder& With(Args... args) {
    _components.push_back([=](SceneObject& object) { object.AddComponent<T>(args...); });
    return *this;
  }
  SceneBuilder& Child(SceneBuilder child) {
    _children.push_back(std::move(child));
    return *this;
  }

  // A root of the active scene, or the last child of `parent`.
  SceneObject& Build(Transform* parent = nullptr) const;

 private:
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  Vec3 _position{};
  bool _active = true;
  std::vector<std::function<void(SceneObject&)>> _components;
  std::vector<SceneBuilder> _children;
};

}  // namespace engine::testing
