#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Zarn::Core {

// A scene chosen in content, kept as its path; the game only reads the path.
class SceneField {
 public:
  static constexpr std::string_view kTypeName = "Zarn.Core.SceneField";
  static void Describe(engine::TypeBuilder<SceneField>& b);

  const std::string& ScenePath() const { return scenePath; }
  void ScenePath(std::string path) { scenePath = std::move(path); }

  bool isNull() const { return scenePath.empty(); }

  operator const std::string&() const { return scenePath; }  // NOLINT: reads as its path

  // The serialization hooks have nothing to do: the path is stored as it is.
  void OnBeforeSerialize() {}
  void OnAfterDeserialize() {}

  std::string scenePath;
};

}  // namespace Zarn::Core
