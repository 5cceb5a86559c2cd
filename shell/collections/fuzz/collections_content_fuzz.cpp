// Feeds arbitrary bundles of content to the minigame, block, level, collectible, ecology and topic
// configurations and to the collections controller (collections_content_reading.h has the
// format): every bad input must end as a ContentError naming its section, and a controller that
// reads must answer only from its catalogue, preview without changing anything and never store
// an empty reward, through a bounded run of receives and attaches.

#include <cstddef>
#include <cstdint>

#include "collections_content_reading.h"
#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "engine/testing/fuzz/checks.h"
#include "engine/testing/fuzz/quiet_engine.h"
#include "engine/testing/fuzz/records.h"
#include "framework/modules/install_modules.h"
#include "shell/modules/install_modules.h"
#include "toolkit/modules/install_modules.h"

namespace {

void InstallGame(engine::Engine& engine) {
  engine::InstallModules(engine);
  Zarn::InstallModules(engine);
  Zarn::Toolkit::InstallModules(engine);
  TuffinWickley::Shell::InstallModules(engine);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fuzz = TuffinWickley::Shell::collections_fuzz;
  static engine::Engine& engine = engine::fuzz::MakeQuietEngine(InstallGame);
  static fuzz::Fixture fixture;
  const fuzz::Outcome outcome = fuzz::Read(engine::fuzz::AsText(data, size), fixture);
  engine::fuzz::Require(outcome.errorsNamedTheSection);
  engine::fuzz::Require(outcome.answersFromCatalogue);
  engine::fuzz::Require(outcome.previewsChangedNothing);
  engine::fuzz::Require(outcome.emptyNeverStored);
  engine::fuzz::Require(outcome.countsHeld);
  // The events the run reported leave the pipeline's queue, which would grow otherwise.
  engine.Tick(1.0 / 60.0);
  return 0;
}
