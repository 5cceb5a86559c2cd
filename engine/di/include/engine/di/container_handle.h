#pragma once

// A weak handle on an injection container. A scene's container goes with its SceneScope when the
// scene unloads, so whatever keeps one past its scene (a pool made persistent) holds this handle
// and asks it, rather than a pointer that would dangle.

#include <memory>

namespace engine {

class Container;

class ContainerHandle {
 public:
  ContainerHandle() = default;

  // The container, or nullptr once it is gone (or for a handle never set).
  const Container* get() const noexcept { return _container.lock().get(); }
  // True once it was given a container, whether that container is still there or not: a handle
  // that was set and reads null names a container that is gone.
  bool wasSet() const noexcept { return _wasSet; }

 private:
  friend class Container;
  explicit ContainerHandle(std::weak_ptr<const Container> container)
      : _container(std::move(container)), _wasSet(true) {}

  std::weak_ptr<const Container> _container;
  bool _wasSet = false;
};

}  // namespace engine
