// tuffin_content: makes a content folder's content cache (tools/content/content_cache.h), as the
// build does for the game's content.
//
//   tuffin_content --content DIR --cache DIR

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "engine/loop/engine.h"
#include "engine/modules/install_modules.h"
#include "tools/content/content_cache.h"
#include "tools/content/speech_synthesizer.h"

namespace {

constexpr const char* kUsage = "usage: tuffin_content --content DIR --cache DIR\n";

}  // namespace

int main(int argc, char** argv) {
  std::string content;
  std::string cache;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that comes last has no value and falls through to the error below. The value is
    // taken as it stands and skipped by ++i; when an option is repeated, the last one wins.
    if (arg == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else if (arg == "--cache" && i + 1 < argc) {
      cache = argv[++i];
    } else {
      std::fprintf(stderr, "tuffin_content: unknown or incomplete argument '%s'\n%s", argv[i],
                   kUsage);
      return 2;
    }
  }
  // Reached when an option was left out or its value is empty. Exit code 2 means a wrong command
  // line, 1 a build that failed.
  if (content.empty() || cache.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    // Built inside the try, so that an exception while starting the engine or the synthesizer is
    // also reported and gives 1.
    engine::Engine engine;
    engine::InstallModules(engine);
    const tuffin::content::SpeechSynthesizer synthesizer;
    const tuffin::content::CacheReport report =
        tuffin::content::BuildContentCache(content, cache, synthesizer);
    // Errors in the report do not suppress the summary: they are printed first, and ok() then
    // decides the exit code.
    for (const std::string& error : report.errors) {
      std::fprintf(stderr, "tuffin_content: %s/%s\n", content.c_str(), error.c_str());
    }
    std::printf(
        "tuffin_content: %zu lines spoken, %d kept; %d pictures written, %d kept; %d files "
        "removed\n",
        report.spoken.size(), report.linesKept, report.picturesWritten, report.picturesKept,
        report.filesRemoved);
    engine.Shutdown();
    return report.ok() ? 0 : 1;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "tuffin_content: %s\n", failure.what());
    return 1;
  }
}
