#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

namespace detail {
class Lifecycle;
}

// A set of root objects. Scenes are made and unloaded through World; an unloaded scene stays a
// valid (empty, not loaded) value until the engine shuts down, so pointers to it never dangle.
class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return _name; }
  // Unique among the scenes of a run.
  int handle() const { return _handle; }
  bool isLoaded() const { return _loaded; }
  bool isPersistent() const { return _persistent; }

  std::size_t rootCount() const { return _roots.size(); }
  std::vector<SceneObject*> GetRootObjects() const;

 private:
  friend class detail::Lifecycle;
  friend class World;
  friend class Transform;
  friend class SceneObject;

  Scene(std::string name, int handle, bool persistent);

  std::string _name;
  int _handle;
  bool _persistent;
  bool _loaded = true;
  std::vector<std::unique_ptr<SceneObject>> _roots;
};

}  // namespace engine
