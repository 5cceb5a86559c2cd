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
  explicit SceneBuilder(std::string name) : name_(std::move(name)) {}

  SceneBuilder& Tag(std::string tag) {
    tag_ = std::move(tag);
    return *this;
  }
  SceneBuilder& Layer(int layer) {
    layer_ = layer;
    return *this;
  }
  SceneBuilder& Position(Vec3 position) {
    position_ = position;
    return *this;
  }
  SceneBuilder& Inactive() {
    active_ = false;
    return *this;
  }
  // The arguments are copied now and passed to the constructor at Build.
  template <class T, class... Args>
  SceneBuilder& With(Args... args) {
    components_.push_back([=](SceneObject& object) { object.AddComponent<T>(args...); });
    return *this;
  }
  SceneBuilder& Child(SceneBuilder child) {
    children_.push_back(std::move(child));
    return *this;
  }

  // A root of the active scene, or the last child of `parent`.
  SceneObject& Build(Transform* parent = nullptr) const;

 private:
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  Vec3 position_{};
  bool active_ = true;
  std::vector<std::function<void(SceneObject&)>> components_;
  std::vector<SceneBuilder> children_;
};

}  // namespace engine::testing
