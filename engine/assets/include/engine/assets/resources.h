#pragma once

#include <string_view>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

// Assets at fixed paths under the content folder's resources/ folder, loaded at once on the
// calling thread: Load("ProjectScope") finds resources/ProjectScope.prefab.json. The file type
// comes from its suffix (each loader registers its own). An asset is loaded once and kept until
// the engine shuts down; what it refers to by address is loaded with it.
class Resources {
 public:
  // Missing (with an error logged) when there is no such file or it cannot be loaded; missing
  // without a log when the asset is not a T.
  template <class T = Object>
  static Ref<T> Load(std::string_view path) {
    return Ref<T>(dynamic_cast<T*>(LoadObject(path)));
  }
  // Whether the content has a resource file at `path` (nothing is loaded or logged).
  static bool Has(std::string_view path);

 private:
  static Object* LoadObject(std::string_view path);
};

}  // namespace engine
