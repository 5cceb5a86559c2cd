/*
 * Copies a scene object with its components and children, then puts the copy into the hierarchy.
 * InstantiateTree checks that everything can be copied, has CopyTree build an inactive copy,
 * settles its pose and finally calls Place, the step in which it may wake. A component named by
 * the caller is tracked through the copying so that its counterpart can be returned.
 */
#include "engine/core/instantiate.h"

#include <stdexcept>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "lifecycle.h"

namespace engine {
namespace detail {

// Recurses depth first and sets `counterpart` when it passes `wanted`; if `wanted` is not in the
// tree, `counterpart` stays as the caller set it. The new tree belongs to the returned pointer
// until Place hands it over.
std::unique_ptr<SceneObject> Lifecycle::CopyTree(const SceneObject& original, Scene& scene,
                                                 const Component* wanted, Component*& counterpart) {
  auto copy = std::unique_ptr<SceneObject>(new SceneObject(original.name(), scene));
  copy->_tag = original._tag;
  copy->_layer = original._layer;
  copy->_activeSelf = original._activeSelf;
  copy->_activeInHierarchy = false;  // nothing wakes until the copy is placed
  Transform& transform = *copy->_transform;
  transform._localPosition = original._transform->_localPosition;
  transform._localRotation = original._transform->_localRotation;
  transform._localScale = original._transform->_localScale;
  if (wanted == original._transform) counterpart = &transform;

  // Starts at 1 because the transform is already there: the new object came with its own, and only
  // its local pose is taken over above.
  for (std::size_t i = 1; i < original._components.size(); ++i) {
    const Component& source = *original._components[i];
    std::unique_ptr<Component> clone = source._type->cloner()(source);
    clone->_owner = copy.get();
    clone->_type = source._type;
    if (wanted == &source) counterpart = clone.get();
    clone->_indexInObject = static_cast<std::uint32_t>(copy->_components.size());
    copy->_components.push_back(std::move(clone));
  }
  original._transform->_children.ForEach([&](const SceneObject& child) {
    auto childCopy = CopyTree(child, scene, wanted, counterpart);
    // The links are set directly rather than through SetParent, which would also update activation
    // while the tree is still being built.
    childCopy->_transform->_parent = &transform;
    transform._children.Add(std::move(childCopy));
    return true;
  });
  return copy;
}

void Lifecycle::Place(std::unique_ptr<SceneObject> object, Transform* parent, Scene& scene) {
  SceneObject& placed = *object;
  if (parent != nullptr) {
    placed._transform->_parent = parent;
    parent->_children.Add(std::move(object));
    // The copy takes the scene its parent is in, for the whole subtree.
    SetSceneOfSubtree(placed, parent->sceneObject().scene());
    if (parent->sceneObject()._marked) {
      MarkForDestroy(placed, 0.0);  // copied under an object on its way out: goes with it
      // Returning here skips Moved, so the copy is not activated under a parent that is about to
      // go.
      return;
    }
  } else {
    scene._roots.Add(std::move(object));
  }
  Moved(placed, false);
}

InstantiateResult InstantiateTree(const SceneObject& original, Transform* parent,
                                  bool keepWorldPose, const Component* wanted) {
  // The whole tree, inactive objects included, is checked before anything is made, so a component
  // without a cloner throws with the scene unchanged.
  original.VisitSubtree(true, [](SceneObject& object) {
    for (const auto& component : object.components()) {
      if (component->componentType().cloner() == nullptr) {
        throw std::logic_error("Instantiate: " + std::string(component->typeName()) + " on '" +
                               object.name() + "' cannot be copied");
      }
    }
    return true;
  });
  if (parent != nullptr && !parent->isAlive())
    throw std::invalid_argument("Instantiate: the parent is destroyed");

  const Transform& source = original.transform();
  const Vec3 worldPosition = source.position();
  const Quat worldRotation = source.rotation();
  const Vec3 worldScale = source.lossyScale();

  Scene& scene = parent != nullptr ? parent->sceneObject().scene() : World::activeScene();
  Component* counterpart = nullptr;
  std::unique_ptr<SceneObject> copy = Lifecycle::CopyTree(original, scene, wanted, counterpart);
  SceneObject& made = *copy;
  Transform& transform = made.transform();
  // Refs taken before anything can run, so a copy that destroys itself while waking reads missing.
  InstantiateResult result{&made, Ref<Component>(counterpart)};

  // The pose is settled before the copy wakes, so Awake sees where it is.
  if (parent == nullptr) {
    // A root has no parent, so its local pose is its world pose; `keepWorldPose` makes no
    // difference here. With a parent and `keepWorldPose` false, neither branch runs and the local
    // values from CopyTree stand.
    transform.SetLocalPosition(worldPosition);
    transform.SetLocalRotation(worldRotation);
    transform.SetLocalScale(worldScale);
  } else if (keepWorldPose) {
    const Vec3 parentScale = parent->lossyScale();
    // World scale 6 under a parent scaled 2 gives local 3. On an axis where the parent's scale is
    // 0 no local value could restore the world scale, so the value is kept undivided.
    auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
    transform.SetLocalPosition(parent->InverseTransformPoint(worldPosition));
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    transform.SetLocalRotation(Quat::Inverse(parent->rotation()) * worldRotation);
    transform.SetLocalScale({divide(worldScale.x, parentScale.x),
                             divide(worldScale.y, parentScale.y),
                             divide(worldScale.z, parentScale.z)});
  }
  Lifecycle::Place(std::move(copy), parent, scene);
  return result;
}

}  // namespace detail

SceneObject& Instantiate(const SceneObject& original, Transform* parent, bool keepWorldPose) {
  return *detail::InstantiateTree(original, parent, keepWorldPose, nullptr).copy;
}

}  // namespace engine
