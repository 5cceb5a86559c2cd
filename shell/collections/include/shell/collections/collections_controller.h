#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/reflect/type_builder.h"
#include "shell/analytics/analytics_controller.h"
#include "shell/collections/collections_controller_base.h"
#include "shell/minigame_configs/collectible_configs.h"
#include "shell/records/progress_data.h"
#include "shell/saves/saves_controller_base.h"

namespace TuffinWickley::Controllers::Collections {

// The collections controller over the continents' collections the content gives it.
//
// The catalogue is every collection's collectibles, collection by collection, sorted by type
// with a stable sort: animals, then attractions, then the rest, each in authored order.
//
// Rewards come in periods whose lengths are the receiving rules, the last rule repeating for
// ever: after each period of real collectibles one empty reward is handed out, then real ones
// again (rules 3, 5: the rewards after 3, 8, 13 ... real collectibles are empty). A rule below 1
// counts as 1 and no rules means no empty rewards; Initialize logs either. The empty reward
// counts in the reward totals and is never stored; a milestone it reaches is not reported.
//
// Receiving changes the progress record in memory (the caller saves it with the others);
// attaching saves it at once.
class CollectionsController final : public CollectionsControllerBase {
  ENGINE_COMPONENT(CollectionsController,
                   "TuffinWickley.Controllers.Collections.CollectionsController");

 public:
  static void Describe(engine::TypeBuilder<CollectionsController>& b);

  CollectionsController() = default;
  // A copy has the authored fields, none of the run's state.
  CollectionsController(const CollectionsController& other)
      : CollectionsControllerBase(other),
        _collectiblesReceivingRules(other._collectiblesReceivingRules),
        _emptyCollectibleConfig(other._emptyCollectibleConfig),
        _collectiblesCollections(other._collectiblesCollections) {}

  void Inject(SavesControllerBase& savesController, AnalyticsController& analyticsController);

  // Builds the catalogue and checks the receiving rules.
  void Initialize() override;
  // Hands out the next reward: what GetNextCollectible(true) gives.
  void ReceiveNextCollectible() override;
  // The catalogue's collectible of that id; an id it lacks does nothing.
  void ReceiveCollectible(std::string_view collectibleId) override;
  // Makes it the last collectible and, unless it is null, counts it in the reward totals; a
  // real one not yet received is stored, not attached, and reported with the milestones.
  void ReceiveCollectible(CollectibleConfig* collectibleConfig) override;
  bool IsCollectibleReceived(const CollectibleConfig& collectibleConfig) const override;
  // Nothing to do.
  void IncreaseReceivedCollectibles() override {}
  // Forgets every received collectible (not saved).
  void RemoveAllReceivedCollectibles() override;
  bool IsCollectibleAttached(const CollectibleConfig& collectibleConfig) const override;
  // The first received collectible of that continent not yet attached, else the first of any
  // continent (always for None); the catalogue's collectible of its id, null when the catalogue
  // lacks it or everything is attached.
  CollectibleConfig* GetCollectibleToAttach(
      ContinentType continentType = ContinentType::None) const override;
  // That collectible's continent; None without one.
  ContinentType GetNextCollectibleToAttachType(
      ContinentType continentType = ContinentType::None) const override;
  // Marks a received collectible attached and saves the progress; nothing for one not received.
  void AttachCollectible(const CollectibleConfig& collectibleConfig) override;
  // The received entries of the progress record.
  std::int32_t GetReceivedCollectiblesCount() const override;
  // How many of the first collection of that continent are received; 0 without one.
  std::int32_t GetReceivedCollectiblesCount(ContinentType continentType) const override;
  // Null when everything is received; the empty collectible when a period has just closed;
  // otherwise the first of the catalogue not yet received. `updateProgressData` false changes
  // nothing, so a preview is what the next reward will be.
  CollectibleConfig* GetNextCollectible(bool updateProgressData = true) override;
  // Every collectible of the catalogue is received (received ids it lacks do not count).
  bool IsAllCollectiblesReceived() const override;
  // Everything is received and every received entry attached.
  bool IsAllCollectiblesAttached() const override;
  // As many received entries of that continent as the catalogue has collectibles of it, and
  // every one attached.
  bool IsAllCollectiblesAttached(ContinentType continentType) const override;
  std::int32_t GetCollectiblesCount() const override;
  // The size of the first collection of that continent; 0 without one.
  std::int32_t GetCollectiblesCount(ContinentType continentType) const override;

  // The receiving rules, as Initialize left them.
  const std::vector<std::int32_t>& CollectiblesReceivingRules() const {
    return _collectiblesReceivingRules;
  }

 private:
  Configs::Saves::Progress::ProgressData& Progress() const;
  // Whether the reward after `received` real collectibles is a real one, by the rules; with
  // `updateProgressData`, remembers whether the empty one was handed out.
  bool CanReceiveNextCollectible(std::size_t received, bool updateProgressData) const;
  // The first collection of that continent; null without one.
  const Configs::Collectibles::CollectiblesCollectionConfig* FindCollection(
      ContinentType continentType) const;
  CollectibleConfig* FindInCatalogue(std::string_view collectibleId) const;
  void ReportReceived(const CollectibleConfig& collectibleConfig, std::int32_t total) const;

  std::vector<std::int32_t> _collectiblesReceivingRules;
  engine::Ref<Configs::Collectibles::EmptyCollectibleConfig> _emptyCollectibleConfig;
  std::vector<engine::Ref<Configs::Collectibles::CollectiblesCollectionConfig>>
      _collectiblesCollections;
  engine::Ref<SavesControllerBase> _savesController;
  engine::Ref<AnalyticsController> _analyticsController;
};

}  // namespace TuffinWickley::Controllers::Collections
