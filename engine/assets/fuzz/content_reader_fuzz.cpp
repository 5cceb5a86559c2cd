// Feeds arbitrary text to the content reader as a configuration asset, a template, a scene and
// the project's settings: every bad input must end as a ContentError, and whatever a read makes
// is destroyed again, so nothing builds up from one input to the next.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content_reader_types.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_reader.h"
#include "engine/assets/project_settings.h"
#include "engine/core/destroy.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/reflect/program_types.h"

namespace {

using namespace engine;

struct Fixture {
  Fixture() {
    Log::SetStderrEnabled(false);
    engine = std::make_unique<Engine>();
    registry = &ProgramTypes::Install(*engine);
    content_fuzz::RegisterTypes(*registry);
    settings = std::make_unique<content_fuzz::Settings>();
    const ContentDocument document = ContentDocument::Parse(content_fuzz::kPartTemplate, "p.json");
    part =
        ContentReader::ReadObjectTree(document, *registry, resolve, World::templateStorage(), true)
            .front();
  }

  std::unique_ptr<Engine> engine;
  TypeRegistry* registry = nullptr;
  std::unique_ptr<content_fuzz::Settings> settings;
  SceneObject* part = nullptr;
  const AssetResolver resolve = [this](std::string_view address) -> Object* {
    if (address == "settings/base") return settings.get();
    if (address == "prefabs/part") return part;
    return nullptr;
  };
};

template <class Read>
void Attempt(Read read) {
  try {
    read();
  } catch (const ContentError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<ContentDocument> document;
  try {
    document = std::make_unique<ContentDocument>(ContentDocument::Parse(text, "fuzz.json"));
  } catch (const ContentError&) {
    return 0;
  }
  const TypeRegistry& registry = *fixture.registry;
  Attempt([&] {
    ProjectSettings settings;
    ContentReader::ReadRecord(*document, &settings, TypeInfoOf<ProjectSettings>());
  });
  Attempt([&] {
    ContentReader::ConfigAssetDependencies(*document, registry);
    ContentReader::ReadConfigAsset(*document, registry, fixture.resolve);
  });
  for (const bool singleRoot : {true, false}) {
    Attempt([&] {
      ContentReader::ObjectTreeDependencies(*document, registry, singleRoot);
      const std::vector<SceneObject*> roots = ContentReader::ReadObjectTree(
          *document, registry, fixture.resolve, World::templateStorage(), singleRoot);
      for (SceneObject* root : roots) DestroyNow(root);
    });
  }
  // The template the inputs copy is the only thing left in the storage.
  if (World::templateStorage().childCount() != 1) __builtin_trap();
  return 0;
}
