/*
 * Hands out collectibles in catalogue order, slips in the empty reward when a period closes, and
 * records what was received and attached. Initialize flattens the authored collections into the
 * catalogue that the lookups and the choice of the next reward walk. A reward goes from
 * GetNextCollectible to ReceiveCollectible, which raises the totals, stores a new one and reports
 * it. The state of the run sits in the progress record reached through Progress(), so Inject has
 * to come before any call that reads or changes progress.
 */
#include "shell/collections/collections_controller.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <unordered_set>

#include "engine/log/log.h"
#include "engine/reflect/type_registry.h"
#include "shell/collections/collections_types.h"

namespace TuffinWickley::Controllers::Collections {

namespace {

using Configs::Collectibles::CollectiblesCollectionConfig;
using Configs::Saves::Progress::CollectibleData;
using Configs::Saves::Progress::ProgressData;

// The stored entry of that id; null when there is none.
template <class Entries>
auto* FindEntry(Entries& entries, std::string_view id) {
  // Entries is deduced with its constness, so a mutable list gives a pointer that
  // AttachCollectible can write through. The pointer leads into the vector itself and is valid
  // only until an entry is added or the list is cleared.
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [id](const CollectibleData& entry) { return entry.id == id; });
  return found != entries.end() ? &*found : nullptr;
}

// The set holds views, not copies, of the ids, so it must not outlive a change to the record's
// entries; callers build it anew and drop it on return. An id stored twice appears once.
std::unordered_set<std::string_view> ReceivedIds(const ProgressData& progress) {
  std::unordered_set<std::string_view> ids;
  ids.reserve(progress.collectiblesData.size());
  for (const CollectibleData& entry : progress.collectiblesData) ids.insert(entry.id);
  return ids;
}

// A total kept in a 32-bit field: a stored record may hold anything, even the largest value.
void CountOne(std::int32_t& total) {
  // At 2147483647 the total stays where it is, since one more would be signed overflow, which is
  // undefined behaviour.
  if (total < std::numeric_limits<std::int32_t>::max()) ++total;
}

// Clamps before narrowing, so a size beyond the 32-bit range comes out as the largest value and
// not as a negative number.
std::int32_t Count(std::size_t count) {
  return static_cast<std::int32_t>(
      std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// The quoted names are the keys the content is written with, as in "_collectiblesReceivingRules":
// [3]. Changing one of them orphans the authored content, whereas renaming the member alone does
// not.
void CollectionsController::Describe(engine::TypeBuilder<CollectionsController>& b) {
  b.name(std::string(kEngineTypeName))
      .base<CollectionsControllerBase>()
      .field("_collectiblesReceivingRules", &CollectionsController::_collectiblesReceivingRules)
      .field("_emptyCollectibleConfig", &CollectionsController::_emptyCollectibleConfig)
      .field("_collectiblesCollections", &CollectionsController::_collectiblesCollections)
      .inject("Inject", &CollectionsController::Inject);
}

// Progress() dereferences the saves controller without a check, so it is required; the analytics
// controller is tested for null before use, and without it rewards are simply not reported.
void CollectionsController::Inject(SavesControllerBase& savesController,
                                   AnalyticsController& analyticsController) {
  _savesController = engine::Ref<SavesControllerBase>(&savesController);
  _analyticsController = engine::Ref<AnalyticsController>(&analyticsController);
}

void CollectionsController::Initialize() {
  // Starting from empty lets Initialize run again without listing each collectible twice.
  _collectibleConfigs.clear();
  for (const auto& collection : _collectiblesCollections) {
    const CollectiblesCollectionConfig* live = collection.get();
    if (live == nullptr) continue;
    for (const engine::Ref<CollectibleConfig>& collectible : live->CollectibleConfigs()) {
      // Null references are dropped here, which is what allows the sort and the later walks over
      // the catalogue to dereference its elements unchecked.
      if (collectible.get() != nullptr) _collectibleConfigs.push_back(collectible);
    }
  }
  // The comparison is descending, so the highest type value comes first. Stability matters because
  // GetNextCollectible takes the first unreceived element: with a plain sort, the order of rewards
  // within one type would be unspecified.
  std::stable_sort(_collectibleConfigs.begin(), _collectibleConfigs.end(),
                   [](const engine::Ref<CollectibleConfig>& a,
                      const engine::Ref<CollectibleConfig>& b) { return a->Type() > b->Type(); });

  if (_collectiblesReceivingRules.empty()) {
    engine::Log::Error("CollectionsController: no receiving rules; no empty rewards are given");
  }
  for (std::size_t i = 0; i < _collectiblesReceivingRules.size(); ++i) {
    // Taken by reference, so the correction is written into the rule itself and is what
    // CollectiblesReceivingRules() shows afterwards.
    std::int32_t& rule = _collectiblesReceivingRules[i];
    if (rule < 1) {
      engine::Log::Error("CollectionsController: receiving rule " + std::to_string(i) + " is " +
                         std::to_string(rule) + ", below 1; it counts as 1");
      rule = 1;
    }
  }
  // Only worth an error when there are rules, since without them no period closes. With rules and
  // no empty collectible, the reward at a period's close is null: nothing is counted, and the one
  // after it is real again.
  if (!_emptyCollectibleConfig && !_collectiblesReceivingRules.empty()) {
    engine::Log::Error(
        "CollectionsController: no empty collectible; the rewards between periods are none");
  }
}

// The constness of this method covers the controller, not the record: const methods can still
// change progress through the reference.
ProgressData& CollectionsController::Progress() const {
  return _savesController->GetProgressData();
}

bool CollectionsController::CanReceiveNextCollectible(std::size_t received,
                                                      bool updateProgressData) const {
  ProgressData& progress = Progress();
  const std::vector<std::int32_t>& rules = _collectiblesReceivingRules;
  bool closesPeriod = false;
  if (!rules.empty()) {
    // Rules are checked in Initialize; one read before it still counts as at least 1.
    const auto ruleAt = [&rules](std::size_t i) {
      // Widened to 64 bits because the sum of several large 32-bit rules may not fit in 32 bits.
      return static_cast<std::int64_t>(std::max<std::int32_t>(rules[i], 1));
    };
    const auto n = static_cast<std::int64_t>(received);
    std::int64_t sum = 0;
    std::size_t i = 0;
    // Walks past the periods already completed, stopping at the last rule. The comparison is <= so
    // that a count exactly filling a period stays in it and its close is noticed: with rules 3, 5
    // and 3 received, i stays 0 and 3 are left; with 4 received, i becomes 1 and 1 is left.
    for (; i + 1 < rules.size(); ++i) {
      if (n - sum <= ruleAt(i)) break;
      sum += ruleAt(i);
    }
    // Zero is possible only when nothing has been received, because the loop moves on only with
    // more than a full period in hand. The left > 0 test below then keeps a single rule from
    // opening with an empty reward, as 0 % rule is 0.
    const std::int64_t left = n - sum;
    const std::int64_t rule = ruleAt(i);
    // Within the explicit rules the period closes when exactly `rule` are left; the last rule
    // repeats, so there it closes whenever what is left is a whole number of periods.
    closesPeriod = i + 1 < rules.size() ? left == rule : left > 0 && left % rule == 0;
  }
  // An empty reward adds no entry, so the count still closes the same period on the next call; the
  // flag tells the two calls apart. With rule 2 and 2 received, the first call sets the flag and
  // answers false, the second clears it and answers true.
  if (closesPeriod && !progress.emptyCollectibleReceived) {
    if (updateProgressData) progress.emptyCollectibleReceived = true;
    return false;
  }
  if (updateProgressData) progress.emptyCollectibleReceived = false;
  return true;
}

CollectibleConfig* CollectionsController::GetNextCollectible(bool updateProgressData) {
  // Has to come before the period check: with rule 2 and 12 collectibles, the twelfth also closes
  // a period, and the order makes the next answer null instead of one more empty reward. An empty
  // catalogue counts as all received, so it gives null too.
  if (IsAllCollectiblesReceived()) return nullptr;
  const ProgressData& progress = Progress();
  // The period position comes from the number of stored entries, ids unknown to the catalogue
  // included.
  if (!CanReceiveNextCollectible(progress.collectiblesData.size(), updateProgressData)) {
    return _emptyCollectibleConfig.get();
  }
  const std::unordered_set<std::string_view> received = ReceivedIds(progress);
  for (const engine::Ref<CollectibleConfig>& collectible : _collectibleConfigs) {
    if (!received.contains(collectible->GetId())) return collectible.get();
  }
  return _emptyCollectibleConfig.get();
}

void CollectionsController::ReceiveNextCollectible() {
  // The null given once everything is received is passed on as well, which resets
  // LastCollectible() and leaves the totals alone.
  ReceiveCollectible(GetNextCollectible(true));
  IncreaseReceivedCollectibles();
}

void CollectionsController::ReceiveCollectible(std::string_view collectibleId) {
  if (CollectibleConfig* collectible = FindInCatalogue(collectibleId)) {
    ReceiveCollectible(collectible);
  }
}

void CollectionsController::ReceiveCollectible(CollectibleConfig* collectibleConfig) {
  // Set ahead of the null check, so that a null reward clears the previous one.
  _lastCollectible = engine::Ref<CollectibleConfig>(collectibleConfig);
  if (collectibleConfig == nullptr) return;
  ProgressData& progress = Progress();
  CountOne(progress.collectiblesReceivedToday);
  CountOne(progress.collectiblesReceivedTotal);
  // Placed after the counting, so empty and repeated rewards raise both totals but add no entry
  // and send no event.
  if (collectibleConfig->IsEmpty() || IsCollectibleReceived(*collectibleConfig)) return;
  // The continent is stored beside the id, so the per-continent checks on entries work without
  // looking in the catalogue.
  progress.collectiblesData.emplace_back(collectibleConfig->GetId(),
                                         collectibleConfig->ContinentType());
  ReportReceived(*collectibleConfig, progress.collectiblesReceivedTotal);
}

void CollectionsController::ReportReceived(const CollectibleConfig& collectibleConfig,
                                           std::int32_t total) const {
  AnalyticsController* analytics = _analyticsController.get();
  if (analytics == nullptr) return;
  analytics->CollectibleReceived(collectibleConfig.GetId());
  // Tested for equality, so a milestone is reported only by the reward that lands on it. If the
  // fifth reward is empty or a repeat, this method is not called for it, and the sixth does not
  // make up for it.
  if (total == 5) analytics->FifthCollectibleReceived();
  if (total == 10) analytics->TenthCollectibleReceived();
  if (total == 15) analytics->FifteenthCollectibleReceived();
}

bool CollectionsController::IsCollectibleReceived(
    const CollectibleConfig& collectibleConfig) const {
  return FindEntry(Progress().collectiblesData, collectibleConfig.GetId()) != nullptr;
}

// Both totals and the empty-reward flag keep their values; only the entries go.
void CollectionsController::RemoveAllReceivedCollectibles() { Progress().collectiblesData.clear(); }

bool CollectionsController::IsCollectibleAttached(
    const CollectibleConfig& collectibleConfig) const {
  const CollectibleData* entry = FindEntry(Progress().collectiblesData, collectibleConfig.GetId());
  return entry != nullptr && entry->isAttached;
}

CollectibleConfig* CollectionsController::GetCollectibleToAttach(
    ContinentType continentType) const {
  const std::vector<CollectibleData>& entries = Progress().collectiblesData;
  // Entries are appended as they are received, so the first match is the one received earliest.
  const auto unattached = [&entries](auto wanted) {
    return std::find_if(entries.begin(), entries.end(), [wanted](const CollectibleData& entry) {
      return !entry.isAttached && wanted(entry);
    });
  };
  auto found = entries.end();
  if (continentType != ContinentType::None) {
    found = unattached([continentType](const CollectibleData& entry) {
      return entry.continentType == continentType;
    });
  }
  if (found == entries.end()) found = unattached([](const CollectibleData&) { return true; });
  return found != entries.end() ? FindInCatalogue(found->id) : nullptr;
}

ContinentType CollectionsController::GetNextCollectibleToAttachType(
    ContinentType continentType) const {
  const CollectibleConfig* collectible = GetCollectibleToAttach(continentType);
  return collectible != nullptr ? collectible->ContinentType() : ContinentType::None;
}

void CollectionsController::AttachCollectible(const CollectibleConfig& collectibleConfig) {
  CollectibleData* entry = FindEntry(Progress().collectiblesData, collectibleConfig.GetId());
  if (entry == nullptr) return;
  // Attaching one that is already attached changes nothing in the entry but still saves.
  entry->isAttached = true;
  _savesController->SaveProgressData();
}

std::int32_t CollectionsController::GetReceivedCollectiblesCount() const {
  return Count(Progress().collectiblesData.size());
}

std::int32_t CollectionsController::GetReceivedCollectiblesCount(
    ContinentType continentType) const {
  const CollectiblesCollectionConfig* collection = FindCollection(continentType);
  if (collection == nullptr) return 0;
  const std::unordered_set<std::string_view> received = ReceivedIds(Progress());
  std::size_t count = 0;
  for (const engine::Ref<CollectibleConfig>& collectible : collection->CollectibleConfigs()) {
    // Walks the authored collection and not the catalogue, so null references have not been
    // filtered out yet.
    if (collectible.get() != nullptr && received.contains(collectible->GetId())) ++count;
  }
  return Count(count);
}

bool CollectionsController::IsAllCollectiblesReceived() const {
  const std::unordered_set<std::string_view> received = ReceivedIds(Progress());
  return std::all_of(_collectibleConfigs.begin(), _collectibleConfigs.end(),
                     [&received](const engine::Ref<CollectibleConfig>& collectible) {
                       return received.contains(collectible->GetId());
                     });
}

bool CollectionsController::IsAllCollectiblesAttached() const {
  const std::vector<CollectibleData>& entries = Progress().collectiblesData;
  // Entries with ids the catalogue lacks are included in the second condition: one of them left
  // unattached keeps the answer false.
  return IsAllCollectiblesReceived() &&
         std::all_of(entries.begin(), entries.end(),
                     [](const CollectibleData& entry) { return entry.isAttached; });
}

bool CollectionsController::IsAllCollectiblesAttached(ContinentType continentType) const {
  // Goes by each collectible's own continent and compares counts, not ids. A continent with no
  // collectibles and no entries gives 0 == 0, hence true.
  const auto inCatalogue =
      std::count_if(_collectibleConfigs.begin(), _collectibleConfigs.end(),
                    [continentType](const engine::Ref<CollectibleConfig>& collectible) {
                      return collectible->ContinentType() == continentType;
                    });
  std::ptrdiff_t received = 0;
  for (const CollectibleData& entry : Progress().collectiblesData) {
    if (entry.continentType != continentType) continue;
    if (!entry.isAttached) return false;
    ++received;
  }
  return received == inCatalogue;
}

std::int32_t CollectionsController::GetCollectiblesCount() const {
  return Count(_collectibleConfigs.size());
}

std::int32_t CollectionsController::GetCollectiblesCount(ContinentType continentType) const {
  const CollectiblesCollectionConfig* collection = FindCollection(continentType);
  return collection != nullptr ? Count(collection->CollectibleConfigs().size()) : 0;
}

const CollectiblesCollectionConfig* CollectionsController::FindCollection(
    ContinentType continentType) const {
  for (const auto& collection : _collectiblesCollections) {
    const CollectiblesCollectionConfig* live = collection.get();
    if (live != nullptr && live->CollectionType() == continentType) return live;
  }
  return nullptr;
}

CollectibleConfig* CollectionsController::FindInCatalogue(std::string_view collectibleId) const {
  for (const engine::Ref<CollectibleConfig>& collectible : _collectibleConfigs) {
    if (collectible->GetId() == collectibleId) return collectible.get();
  }
  return nullptr;
}

void RegisterShellCollectionsTypes(engine::TypeRegistry& registry) {
  registry.Register<CollectionsControllerBase>();
  registry.Register<CollectionsController>();
}

}  // namespace TuffinWickley::Controllers::Collections
