#include "framework/async/internal/planner_synchronization_context.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log/log.h"

namespace Zarn::Core::Asyncs::Internal {

std::shared_ptr<AsyncChain> PlannerSynchronizationContext::CreateChain() {
  auto chain = std::make_shared<AsyncChainInternal>(this);
  Layer(AsyncLayer::Game).Inc();
  _chains.push_back(chain);
  ++_live;
  return chain;
}

void PlannerSynchronizationContext::ChangeLayer(AsyncChain& chain, AsyncLayer layer) {
  if (chain._layer == layer) return;
  const AsyncLayer old = chain._layer;
  chain._layer = layer;
  Layer(layer).Inc();
  Layer(old).Dec();
}

void PlannerSynchronizationContext::Update() {
  // The chains that end leave their places empty; the pass takes the holes out when it is over.
  struct PassScope {
    PlannerSynchronizationContext& planner;
    explicit PassScope(PlannerSynchronizationContext& p) : planner(p) { ++planner._passes; }
    ~PassScope() {
      if (--planner._passes == 0) planner.Compact();
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
  } scope(*this);
  // The bound is read again before every chain: chains made during the pass run in it too.
  for (std::size_t index = 0; index < _chains.size(); ++index) {
    if (!_chains[index]) continue;
    const std::shared_ptr<AsyncChain> chain = _chains[index];
    if (Layer(chain->layer()).paused) continue;
    const AsyncCommandResult result = chain->UpdateChain();
    if (result == AsyncCommandResult::Exception) {
      engine::Log::Info("Cain '" + chain->id() + "' finished terminated with exception");
    } else if (!chain->isComplete()) {
      continue;
    }
    if (index < _chains.size() && _chains[index] == chain) EndChain(index);
  }
}

void PlannerSynchronizationContext::EndChain(std::size_t index) {
  // Out of the list before its subscribers run, so one that throws cannot make it end twice.
  const std::shared_ptr<AsyncChain> chain = std::move(_chains[index]);
  --_live;
  _holes = true;
  try {
    chain->onComplete.Invoke();
  } catch (...) {
    engine::Log::Exception(std::current_exception());
  }
  if (chain->_context == this) Layer(chain->layer()).Dec();
}

void PlannerSynchronizationContext::TerminateChains(int mask) {
  const std::size_t count = _chains.size();
  for (std::size_t index = 0; index < count && index < _chains.size(); ++index) {
    if (!_chains[index]) continue;  // ended in the pass that is running
    const std::shared_ptr<AsyncChain> chain = _chains[index];
    if ((static_cast<int>(chain->layer()) & ~mask) == 0) chain->Terminate();
  }
}

void PlannerSynchronizationContext::Compact() noexcept {
  if (!_holes) return;
  std::erase(_chains, nullptr);
  _holes = false;
}

void PlannerSynchronizationContext::Clear() {
  std::vector<std::shared_ptr<AsyncChain>> dropped = std::exchange(_chains, {});
  _live = 0;
  _holes = false;
  for (const auto& chain : dropped) {
    if (chain) chain->_context = nullptr;
  }
  for (ChainLayer& layer : _chainsLayers) layer = ChainLayer();
  // `dropped` goes last: what the chains' states held (awaiters, flows) lets go here.
}

}  // namespace Zarn::Core::Asyncs::Internal
