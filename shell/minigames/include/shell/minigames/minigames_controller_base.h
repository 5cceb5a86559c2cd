#pragma once

#include <optional>
#include <string_view>

#include "engine/assets/asset_reference.h"
#include "engine/core/behaviour.h"
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_info.h"
#include "shell/controllers/controller.h"
#include "shell/minigame_configs/minigame_config.h"
#include "shell/minigame_configs/minigames_block_config.h"
#include "shell/records/progress_data.h"

namespace TuffinWickley::Controllers {

// The global controller that plays blocks of minigames: it loads a block by address, launches
// its minigames one after another, counts their completions, finishes the block, and keeps each
// minigame's own data as JSON text in the progress record, one entry per key.
class MinigamesControllerBase : public engine::Behaviour, public IController {
 public:
  static constexpr std::string_view kTypeName = "TuffinWickley.Controllers.MinigamesControllerBase";
  static void Describe(engine::TypeBuilder<MinigamesControllerBase>&) {}

  using MinigameConfig = Configs::Minigames::MinigameConfig;
  using MinigamesBlockConfig = Configs::Minigames::MinigamesBlockConfig;
  using MinigameCustomData = Configs::Saves::Progress::MinigameCustomData;

  // False from the start of a launch, true once the block's last minigame has finished.
  bool IsFinished() const { return _isFinished; }

  void Initialize() override = 0;
  // The launched block's current minigame; null without a launched block.
  virtual MinigameConfig* GetLaunchedMinigame() const = 0;
  // The held block once its load has succeeded; null while none is held or it is loading.
  virtual MinigamesBlockConfig* GetLaunchedMinigamesBlock() const;
  // The held reference, forgotten without being released.
  virtual engine::AssetReference GetLastMinigamesBlockAssetReferenceAndClear();
  // Start the launch over the next frames and return at once: from the block's first minigame,
  // or from the given one of that block.
  virtual void LaunchMinigame(const engine::AssetReference& configReference) = 0;
  virtual void LaunchMinigame(const engine::AssetReference& configReference,
                              MinigameConfig* minigameConfig) = 0;
  // Launches the held block again from its first minigame.
  virtual void RestartLastMinigamesBlock() = 0;
  // The minigame manager's call when a scenario has finished.
  virtual void FinishMinigame() = 0;

  // The first entry of that key; null when there is none.
  virtual MinigameCustomData* GetCustomData(std::string_view id) = 0;
  // Copies `data` into the entry of its key, or appends it, and saves the progress record.
  virtual void SaveCustomData(const MinigameCustomData& data) = 0;

  // The entry's text read into a new T (fields it lacks keep their defaults); none when there is
  // no entry or its text cannot be read, which is logged as a warning.
  template <engine::Describable T>
  std::optional<T> GetCustomDataJson(std::string_view id) {
    T value{};
    if (!ReadCustomDataJson(id, &value, engine::TypeInfoOf<T>())) return std::nullopt;
    return value;
  }
  // `obj` written as JSON text under that key (the entry replaced in place) and the progress
  // record saved; a failure is logged as a warning.
  template <engine::Describable T>
  void SetCustomDataJson(std::string_view id, const T& obj) {
    WriteCustomDataJson(id, &obj, engine::TypeInfoOf<T>());
  }

  // The untyped forms of the two above; `object` points at an object of exactly `type`.
  virtual bool ReadCustomDataJson(std::string_view id, void* object,
                                  const engine::TypeInfo& type) = 0;
  virtual void WriteCustomDataJson(std::string_view id, const void* object,
                                   const engine::TypeInfo& type) = 0;

 protected:
  MinigamesControllerBase() = default;
  MinigamesControllerBase(const MinigamesControllerBase& other) : engine::Behaviour(other) {}

  bool _isFinished = false;
  engine::AssetReference minigamesBlockConfigReference;
};

}  // namespace TuffinWickley::Controllers
