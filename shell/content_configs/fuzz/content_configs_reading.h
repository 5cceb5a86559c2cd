#pragma once

// What the content configuration fuzz target does with one input, shared with the test that
// keeps its seeds valid: the text is read as a configuration asset of any registered type and as
// a localized reference (a stored dictionary), through the content reader with its limits, and
// what it makes is asked its queries and stored and restored once more.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/asset_loader.h"
#include "engine/assets/content_document.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_limits.h"
#include "engine/assets/content_reader.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/object_store.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/math/rect.h"
#include "engine/reflect/program_types.h"
#include "engine/reflect/type_info.h"
#include "engine/reflect/type_registry.h"
#include "engine/serialize/json_utility.h"
#include "engine/skeletal/skeletal_data.h"
#include "shell/assets/localized_asset_reference.h"
#include "shell/assets/localized_audio_config_dictionary.h"
#include "shell/content_configs/common_configs.h"
#include "shell/content_configs/task_configs.h"
#include "toolkit/audio/audio_config.h"

namespace TuffinWickley::Shell::content_configs_fuzz {

inline constexpr std::string_view kFileName = "fuzz.asset.json";

// One object for each kind of asset a configuration names by address, found by the address's
// folder as the game's content lays it out; other addresses name nothing.
class StandIns {
 public:
  StandIns()
      : _clip(engine::ObjectStore::Adopt(engine::AudioClip::CreateSilent("clip", 1.0))),
        _sound(engine::ObjectStore::Create<Zarn::Audio::AudioConfig>()),
        _letter(engine::ObjectStore::Create<Configs::Tasks::LetterTaskConfig>()),
        _word(engine::ObjectStore::Create<Configs::Tasks::WordTaskConfig>()),
        _texture(engine::ObjectStore::Create<engine::Texture2D>(4, 4)),
        _sprite(engine::Sprite::Create(_texture, engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4.0f, 0,
                                       engine::SpriteMeshType::FullRect, {0, 0, 0, 0})),
        _skeleton(engine::ObjectStore::Create<engine::SkeletalData>()) {}

  engine::AssetResolver resolver() {
    return [this](std::string_view address) -> engine::Object* {
      const auto in = [address](std::string_view folder) { return address.starts_with(folder); };
      if (in("audio/clips/")) return &_clip;
      if (in("audio/lines/")) return &_sound;
      if (in("configs/tasks/letters/")) return &_letter;
      if (in("configs/tasks/words/")) return &_word;
      if (in("sprites/")) return &_sprite;
      if (in("skeletons/")) return &_skeleton;
      return nullptr;
    };
  }

 private:
  engine::Object& _clip;
  engine::Object& _sound;
  engine::Object& _letter;
  engine::Object& _word;
  engine::Texture2D& _texture;
  engine::Object& _sprite;
  engine::Object& _skeleton;
};

// What one reading came to.
struct Outcome {
  bool parsed = false;    // the text is a content document
  bool asset = false;     // it made a configuration asset
  bool record = false;    // it made a localized reference
  bool errorsNamedTheFile = true;
  bool roundTripsHeld = true;
};

namespace detail {

inline void NoteError(const engine::ContentError& error, Outcome& outcome) {
  if (!std::string_view(error.what()).starts_with(kFileName)) outcome.errorsNamedTheFile = false;
}

// Storing what was read and restoring it into a new one of its type stores the same again.
inline bool RoundTrips(const void* made, const engine::TypeInfo& type) {
  const std::string stored = engine::JsonUtility::ToJson(made, type);
  const engine::ObjectBox fresh = type.Create();
  engine::JsonUtility::FromJsonOverwrite(stored, fresh.get(), type);
  return engine::JsonUtility::ToJson(fresh.get(), type) == stored;
}

inline void AskQueries(engine::Object& asset) {
  using namespace Configs;
  if (const auto* similar = dynamic_cast<Common::SimilarLettersConfig*>(&asset)) {
    for (const char* letter : {"a", "A", "ш", "Щ", ""}) {
      (void)similar->GetSimilarLetters(letter, true);
      (void)similar->GetSimilarLetters(letter, false);
    }
  } else if (const auto* syllable = dynamic_cast<Tasks::SyllableTaskConfig*>(&asset)) {
    (void)syllable->GetSyllableString();
  } else if (const auto* lines = dynamic_cast<Common::LocalizedAudioConfigDictionary*>(&asset)) {
    (void)lines->ConvertLangCode("EN");
    (void)lines->GetAudioConfig("m", "ru");
  } else if (const auto* sounds = dynamic_cast<Common::AudioConfigDictionary*>(&asset)) {
    (void)sounds->GetAudioConfig("hello");
  } else if (const auto* collection = dynamic_cast<Common::AudioConfigCollection*>(&asset)) {
    (void)collection->RandomAudioConfig();
    for (std::size_t i = 0; i < collection->size(); ++i) (void)(*collection)[i];
  }
}

}  // namespace detail

inline Outcome Read(std::string_view text, StandIns& standIns) {
  Outcome outcome;
  if (text.size() > engine::content_limits::kMaxFileBytes) return outcome;  // never read
  std::unique_ptr<engine::ContentDocument> document;
  try {
    document =
        std::make_unique<engine::ContentDocument>(engine::ContentDocument::Parse(text, std::string(kFileName)));
  } catch (const engine::ContentError& error) {
    detail::NoteError(error, outcome);
    return outcome;
  }
  outcome.parsed = true;
  const engine::TypeRegistry& registry = engine::ProgramTypes::Registry();

  try {
    engine::ContentReader::ConfigAssetDependencies(*document, registry);
    const std::unique_ptr<engine::Object> asset =
        engine::ContentReader::ReadConfigAsset(*document, registry, standIns.resolver());
    outcome.asset = true;
    engine::Object& made = *asset;
    detail::AskQueries(made);
    const engine::TypeInfo* type = registry.Find(std::type_index(typeid(made)));
    if (type != nullptr && !detail::RoundTrips(type->FromObject(made), *type)) {
      outcome.roundTripsHeld = false;
    }
  } catch (const engine::ContentError& error) {
    detail::NoteError(error, outcome);
  }

  try {
    Configs::Common::LocalizedAssetReference reference;
    const engine::TypeInfo& type = engine::TypeInfoOf<Configs::Common::LocalizedAssetReference>();
    engine::ContentReader::ReadRecord(*document, &reference, type);
    outcome.record = true;
    if (!reference.storedKeys().empty() || !reference.storedValues().empty() ||
        reference.GetAsset<engine::Object>() != nullptr || !detail::RoundTrips(&reference, type)) {
      outcome.roundTripsHeld = false;
    }
  } catch (const engine::ContentError& error) {
    detail::NoteError(error, outcome);
  }
  return outcome;
}

}  // namespace TuffinWickley::Shell::content_configs_fuzz
