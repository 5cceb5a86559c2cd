#pragma once

// The planner's state for the whole run: its chains in creation order and its five layers (indexed
// by the layer value; index 3 belongs to no layer). Not a synchronization context in the
// threading sense; the name is the planner's own. Main thread only.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/async/async_chain.h"
#include "framework/async/internal/chain_layer.h"

namespace Zarn::Core::Asyncs::Internal {

class PlannerSynchronizationContext {
 public:
  PlannerSynchronizationContext() = default;
  PlannerSynchronizationContext(const PlannerSynchronizationContext&) = delete;
  PlannerSynchronizationContext& operator=(const PlannerSynchronizationContext&) = delete;

  // A new empty chain, counted in the game layer and appended to the list.
  std::shared_ptr<AsyncChain> CreateChain();

  // One planner pass over every chain, those appended during the pass included.
  void Update();

  // Terminates the chains present now whose layer has no bit outside the mask.
  void TerminateChains(int mask);

  ChainLayer& Layer(AsyncLayer layer) { return _chainsLayers[static_cast<std::size_t>(layer)]; }
  // Counts the chain in the new layer, then out of the old one; nothing for the same layer.
  void ChangeLayer(AsyncChain& chain, AsyncLayer layer);

  std::size_t ChainCount() const { return _chains.size(); }

  // Drops every chain without running or ending it and forgets the layers' counts, flags and
  // handlers: the end of a run (engine shutdown, tests).
  void Clear();

 private:
  void EndChain(std::size_t index);

  std::vector<std::shared_ptr<AsyncChain>> _chains;
  std::array<ChainLayer, 5> _chainsLayers;
};

}  // namespace Zarn::Core::Asyncs::Internal
