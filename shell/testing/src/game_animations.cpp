/*
 * Copies the game's own animator controllers into a test's content folder, and lists the sounds
 * playing in the world.
 */
#include "shell/testing/game_animations.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/file.h"

namespace TuffinWickley::Shell::testing {

void CopyGameController(engine::testing::ContentFolder& content,
                        const std::filesystem::path& gameContent, const std::string& address) {
  const std::string file = address + ".controller.json";
  content.Entry(address, file, "AnimatorController", engine::File::ReadAllText(gameContent / file));
  // The clips come from the "clips" folder beside the controller and keep their path relative to
  // `gameContent`, so the copy has the same layout. The iteration throws when that folder is
  // missing.
  const std::filesystem::path clips = (gameContent / file).parent_path() / "clips";
  for (const auto& entry : std::filesystem::directory_iterator(clips)) {
    const std::filesystem::path relative = std::filesystem::relative(entry.path(), gameContent);
    content.File(relative.generic_string(), engine::File::ReadAllText(entry.path()));
  }
}

std::vector<std::string> PlayingSounds() {
  std::vector<std::string> playing;
  engine::World::VisitObjects(true, [&](engine::SceneObject& object) {
    if (object.name() != "SoundPlayer") return true;
    for (const engine::AudioSource* source :
         object.GetComponentsInChildren<engine::AudioSource>(true)) {
      if (source->isPlaying() && source->clip()) playing.push_back(source->clip()->name());
    }
    // Returning false ends the visit, so the sources at and below the first "SoundPlayer" count
    // and a second object of that name is not looked at.
    return false;
  });
  return playing;
}

}  // namespace TuffinWickley::Shell::testing
