// The seed corpus of the content reader's fuzz target is valid content: each seed reads without
// an error as what it is, so the fuzzer starts from inputs that reach deep into the reader.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "content_reader_types.h"
#include "engine/assets/catalog.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_reader.h"
#include "engine/assets/project_settings.h"
#include "engine/core/destroy.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reflect/program_types.h"
#include "engine/testing/test_engine.h"

namespace engine {
namespace {

using ContentCorpusTest = testing::TestEngine;

// Reads each seed file of two corpus folders with the reader its name calls for. Content seeds go
// through the dependency pass and then the build pass, with refs resolved to one settings object
// and one prebuilt template; catalog seeds must either read or throw, as their prefix says.
TEST_F(ContentCorpusTest, EverySeedReadsAsWhatItIs) {
  TypeRegistry& registry = ProgramTypes::Registry();
  content_fuzz::RegisterTypes(registry);
  content_fuzz::Settings settings;
  // Declared before the resolver, which captures it by reference. It is null while the template
  // itself is read and is filled in before the first seed needs it.
  SceneObject* part = nullptr;
  const AssetResolver resolve = [&](std::string_view address) -> Object* {
    if (address == "settings/base") return &settings;
    if (address == "prefabs/part") return part;
    return nullptr;
  };
  // The last argument asks for a single root, so front() is the whole template.
  part =
      ContentReader::ReadObjectTree(ContentDocument::Parse(content_fuzz::kPartTemplate, "p.json"),
                                    registry, resolve, World::templateStorage(), true)
          .front();

  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_CONTENT_CORPUS)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const ContentDocument document = ContentDocument::Parse(text.str(), "seed.json");
    const std::string name = entry.path().filename().string();
    try {
      if (name.starts_with("project")) {
        ProjectSettings project;
        ContentReader::ReadRecord(document, &project, TypeInfoOf<ProjectSettings>());
      } else if (name.starts_with("config")) {
        ContentReader::ConfigAssetDependencies(document, registry);
        EXPECT_NE(ContentReader::ReadConfigAsset(document, registry, resolve), nullptr);
      } else {
        // Whatever is neither a project nor a config is an object tree, and only those named
        // "scene" may have several roots.
        const bool singleRoot = !name.starts_with("scene");
        // The returned addresses are not needed; the call is made because this pass checks the
        // document too.
        ContentReader::ObjectTreeDependencies(document, registry, singleRoot);
        for (SceneObject* root : ContentReader::ReadObjectTree(
                 document, registry, resolve, World::templateStorage(), singleRoot)) {
          // Destroyed at once, so no seed leaves objects behind for the next.
          DestroyNow(root);
        }
      }
    } catch (const ContentError& error) {
      // Records the failure and goes on, so one run reports every seed that is refused with a
      // ContentError.
      ADD_FAILURE() << error.what();
    }
    ++seeds;
  }
  // An empty folder would pass the loop without checking anything; this lower bound catches that.
  EXPECT_GE(seeds, 5);
}

// The catalog target's seeds: the "refused_" ones fail as the reader refuses them, the others
// are catalogs.
TEST(CatalogCorpusTest, EverySeedReadsOrIsRefusedAsItsNameSays) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TUFFIN_CATALOG_CORPUS)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const ContentDocument document = ContentDocument::Parse(text.str(), "catalog.json");
    if (name.starts_with("refused_")) {
      // Only a ContentError counts as a refusal; any other exception fails the test.
      EXPECT_THROW(Catalog::Read(document), ContentError);
    } else {
      EXPECT_NO_THROW(Catalog::Read(document));
    }
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}

}  // namespace
}  // namespace engine
