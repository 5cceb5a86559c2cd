#pragma once

// The content cache: what the build makes from a content folder's text, in a folder of the
// build tree that the game mounts beside the content (engine::Assets::MountContent).
//
// - Every voice line of the language table (voice_lines.h) becomes its clip, a WAV file spoken
//   by the speech synthesizer, and its sound, a Zarn.Audio.AudioConfig naming the clip.
// - Every picture description (`<path>.picture.json`, picture_description.h) becomes the
//   picture `<path>` (a PNG, "Texture", with its sprite in `<path>.png.meta.json`), or one
//   picture `<path>_<code>` for each language when its label is a term.
// - catalog.json lists them all.
//
// A rebuild does only what changed: a line is spoken again only when its text, its voice's
// settings or the synthesizer differ from what its clip was made with (manifest.json keeps that),
// pictures are drawn again and written only when their bytes differ, and the files of lines and
// pictures that are gone are removed. What cannot be made (a line that cannot be spoken, a
// description that is refused, a glyph the font lacks, an address the content has already) is
// an error naming the file and the term; nothing of it is written.

#include <filesystem>
#include <string>
#include <vector>

namespace tuffin::content {

class SpeechSynthesizer;

inline constexpr std::string_view kCacheManifest = "manifest.json";

struct CacheReport {
  std::vector<std::string> spoken;  // the lines spoken this time, by address
  int linesKept = 0;                // lines whose clip was up to date
  int picturesWritten = 0;          // pictures whose files changed
  int picturesKept = 0;
  int filesRemoved = 0;
  std::vector<std::string> errors;

  bool ok() const { return errors.empty(); }
};

// Makes or brings up to date the cache of `content` in `cache`. Needs an engine with the
// graphics and text modules (engine::InstallModules) for the pictures.
CacheReport BuildContentCache(const std::filesystem::path& content,
                              const std::filesystem::path& cache,
                              const SpeechSynthesizer& synthesizer);

}  // namespace tuffin::content
