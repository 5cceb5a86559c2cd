// Feeds arbitrary text to the content reader as a configuration asset of any registered type
// (the task and content configurations, the localized spoken lines among them) and as a
// localized reference: every bad input must end as a ContentError naming the file, whatever a
// read makes answers its queries, its stored dictionaries restore to what they store, and
// nothing it makes stays.

#include <cstddef>
#include <cstdint>

#include "content_configs_reading.h"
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
  static engine::Engine& engine = engine::fuzz::MakeQuietEngine(InstallGame);
  static TuffinWickley::Shell::content_configs_fuzz::StandIns standIns;
  const auto outcome =
      TuffinWickley::Shell::content_configs_fuzz::Read(engine::fuzz::AsText(data, size), standIns);
  engine::fuzz::Require(outcome.errorsNamedTheFile);
  engine::fuzz::Require(outcome.roundTripsHeld);
  (void)engine;
  return 0;
}
