/*
 * Turns the bytes of a ".controller.json" asset into an AnimatorController. PrepareController
 * parses the text into a shared, immutable graph and stores it with the asset name in a
 * PreparedController, whose Build wraps both in the finished object.
 * RegisterAnimatorControllerLoader has to run before Assets can load this kind of file.
 */
#include "engine/animation/animator_controller.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/animation_error.h"
#include "engine/animation/animator_json.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

class PreparedController final : public PreparedAsset {
 public:
  PreparedController(std::string name, std::shared_ptr<const AnimatorGraph> graph)
      : _name(std::move(name)), _graph(std::move(graph)) {}
  // Does no parsing and ignores the resolver. The graph is shared rather than copied, so each
  // controller built here refers to the same one.
  LoadedAsset Build(const AssetResolver&) override {
    return LoadedAsset(std::make_unique<AnimatorController>(_name, _graph));
  }

 private:
  std::string _name;
  std::shared_ptr<const AnimatorGraph> _graph;
};

std::unique_ptr<PreparedAsset> PrepareController(const AssetSource& source) {
  const std::string_view text(reinterpret_cast<const char*>(source.bytes.data()),
                              source.bytes.size());
  const std::string fileName(source.fileName);
  // State behaviours are types of the program; an engine without its registry knows none.
  const TypeRegistry none;
  const TypeRegistry* registry = ProgramTypes::Find();
  try {
    // Clip files are looked up relative to the controller's own folder, taken from the parent path
    // of its file name.
    auto graph = ReadAnimatorGraph(
        text, fileName, registry != nullptr ? *registry : none,
        ClipFilesBeside(source.file,
                        std::filesystem::path(fileName).parent_path().generic_string()));
    return std::make_unique<PreparedController>(ContentStem(fileName), std::move(graph));
  } catch (const AnimationError& error) {
    // Rethrown as the content system's error type, keeping only the message text.
    throw ContentError(error.what());
  }
}

}  // namespace

void RegisterAnimatorControllerLoader() {
  Assets::RegisterLoader("AnimatorController", {".controller.json"}, &PrepareController);
}

}  // namespace engine
