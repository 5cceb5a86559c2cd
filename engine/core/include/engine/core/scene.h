#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/child_list.h"

namespace engine {

class SceneObject;

namespace detail {
class Lifecycle;
}

// A set of root objects. Scenes are made and unloaded through World; an unloaded scene stays a
// valid (empty, not loaded) value until the next frame begins, then it is freed.
class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  // Unique among the scenes of a run.
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  bool isPersistent() const { return persistent_; }

  std::size_t rootCount() const { return roots_.size(); }
  std::vector<SceneObject*> GetRootObjects() const;

 private:
  friend class detail::Lifecycle;
  friend class World;
  friend class Transform;
  friend class SceneObject;

  Scene(std::string name, int handle, bool persistent);

  std::string name_;
  int handle_;
  bool persistent_;
  bool loaded_ = true;
  ChildList roots_;
};

}  // namespace engine
