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
  // The bound is read again before every chain: chains made during the pass run in it too.
  for (std::size_t index = 0; index < _chains.size();) {
    const std::shared_ptr<AsyncChain> chain = _chains[index];
    if (Layer(chain->layer()).paused) {
      ++index;
      continue;
    }
    const AsyncCommandResult result = chain->UpdateChain();
    if (result == AsyncCommandResult::Exception) {
      engine::Log::Info("Cain '" + chain->id() + "' finished terminated with exception");
    } else if (!chain->isComplete()) {
      ++index;
      continue;
    }
    EndChain(index);
  }
}

void PlannerSynchronizationContext::EndChain(std::size_t index) {
  const std::shared_ptr<AsyncChain> chain = _chains[index];
  // Out of the list before its subscribers run, so one that throws cannot make it end twice.
  _chains.erase(_chains.begin() + static_cast<std::ptrdiff_t>(index));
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
    const std::shared_ptr<AsyncChain> chain = _chains[index];
    if ((static_cast<int>(chain->layer()) & ~mask) == 0) chain->Terminate();
  }
}

void PlannerSynchronizationContext::Clear() {
  std::vector<std::shared_ptr<AsyncChain>> dropped = std::exchange(_chains, {});
  for (const auto& chain : dropped) chain->_context = nullptr;
  for (ChainLayer& layer : _chainsLayers) layer = ChainLayer();
  // `dropped` goes last: what the chains' states held (awaiters, flows) lets go here.
}

}  // namespace Zarn::Core::Asyncs::Internal
