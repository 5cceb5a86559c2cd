/*
 * Turns the bytes of config, template and text files into assets in two steps. A registered loader
 * first parses or copies the bytes into a prepared object, which can name the addresses it depends
 * on. Build then makes the asset, with a resolver that supplies those dependencies to configs and
 * templates. RegisterBuiltInLoaders ties each kind to its catalog type and file suffixes.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "asset_state.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_reader.h"
#include "engine/assets/text_asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/program_types.h"

namespace engine::detail {
namespace {

// A view without a copy, valid only while the bytes are.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class PreparedConfig final : public PreparedAsset {
 public:
  explicit PreparedConfig(ContentDocument document)
      : _document(std::move(document)),
        _dependencies(ContentReader::ConfigAssetDependencies(_document, ProgramTypes::Registry())) {
  }
  std::vector<std::string> dependencies() const override { return _dependencies; }
  LoadedAsset Build(const AssetResolver& resolve) override {
    return LoadedAsset(
        ContentReader::ReadConfigAsset(_document, ProgramTypes::Registry(), resolve));
  }

 private:
  // Must stay declared before _dependencies, whose initialiser reads it: members are built in the
  // order of declaration.
  ContentDocument _document;
  std::vector<std::string> _dependencies;
};

class PreparedTemplate final : public PreparedAsset {
 public:
  explicit PreparedTemplate(ContentDocument document)
      : _document(std::move(document)),
        _dependencies(
            ContentReader::ObjectTreeDependencies(_document, ProgramTypes::Registry(), true)) {}
  std::vector<std::string> dependencies() const override { return _dependencies; }
  LoadedAsset Build(const AssetResolver& resolve) override {
    // The objects go into the world's template storage, from which InstantiateAsync later makes
    // its copies.
    const std::vector<SceneObject*> roots = ContentReader::ReadObjectTree(
        _document, ProgramTypes::Registry(), resolve, World::templateStorage(), true);
    // The first root stands for the whole tree, so the reader has to return at least one.
    return LoadedAsset(Ref<SceneObject>(roots.front()));
  }

 private:
  ContentDocument _document;
  std::vector<std::string> _dependencies;
};

class PreparedText final : public PreparedAsset {
 public:
  PreparedText(std::string name, std::vector<std::uint8_t> bytes)
      : _name(std::move(name)), _bytes(std::move(bytes)) {}
  LoadedAsset Build(const AssetResolver&) override {
    // The bytes are moved into the asset, so Build can run only once per prepared object;
    // AdvanceRecord drops the load after a build.
    return LoadedAsset(std::make_unique<TextAsset>(_name, std::move(_bytes)));
  }

 private:
  std::string _name;
  std::vector<std::uint8_t> _bytes;
};

}  // namespace

void RegisterBuiltInLoaders(AssetState& state) {
  state.loaders[std::string(asset_types::kConfig)] = {
      {".asset.json"},
      [](const AssetSource& source) -> std::unique_ptr<PreparedAsset> {
        return std::make_unique<PreparedConfig>(
            ContentDocument::Parse(AsText(source.bytes), std::string(source.fileName)));
      },
      {}};
  state.loaders[std::string(asset_types::kTemplate)] = {
      {".prefab.json"},
      [](const AssetSource& source) -> std::unique_ptr<PreparedAsset> {
        return std::make_unique<PreparedTemplate>(
            ContentDocument::Parse(AsText(source.bytes), std::string(source.fileName)));
      },
      {}};
  state.loaders[std::string(asset_types::kText)] = {
      {".txt", ".bytes"},
      [](const AssetSource& source) -> std::unique_ptr<PreparedAsset> {
        // The source only lends its bytes, so they are copied to last until Build.
        return std::make_unique<PreparedText>(
            ContentStem(source.fileName),
            std::vector<std::uint8_t>(source.bytes.begin(), source.bytes.end()));
      },
      {}};
}

}  // namespace engine::detail
