#include "framework/async/internal/planner_synchronization_context.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/log/log.h"

namespace Zarn::Core::Asyncs::Internal {

std::shared_ptr<AsyncChain> PlannerSynchronizationContext::CreateChain() {
  auto chain = std::make_shared<AsyncChainInternal>(this);
  Layer(AsyncLayer::Game).Inc();
  chains_.push_back(chain);
  ++live_;
  return chain;
}

void PlannerSynchronizationContext::ChangeLayer(AsyncChain& chain, AsyncLayer layer) {
  if (chain.layer_ == layer) return;
  const AsyncLayer old = chain.layer_;
  chain.layer_ = layer;
  Layer(layer).Inc();
  Layer(old).Dec();
}

void PlannerSynchronizationContext::Update() {
  // The chains that end leave their places empty; the pass takes the holes out when it is over.
  struct PassScope {
    PlannerSynchronizationContext& planner;
    explicit PassScope(PlannerSynchronizationContext& p) : planner(p) { ++planner.passes_; }
    ~PassScope() {
      if (--planner.passes_ == 0) planner.Compact();
    }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
  } scope(*this);
  // The bound is read again before every chain: chains made during the pass run in it too.
  for (std::size_t index = 0; index < chains_.size(); ++index) {
    if (!chains_[index]) continue;
    const std::shared_ptr<AsyncChain> chain = chains_[index];
    if (Layer(chain->layer()).paused) continue;
    const AsyncCommandResult result = chain->UpdateChain();
    if (result == AsyncCommandResult::Exception) {
      engine::Log::Info("Cain '" + chain->id() + "' finished terminated with exception");
    } else if (!chain->isComplete()) {
      continue;
    }
    if (index < chains_.size() && chains_[index] == chain) EndChain(index);
  }
}

void PlannerSynchronizationContext::EndChain(std::size_t index) {
  // Out of the list before its subscribers run, so one that throws cannot make it end twice.
  const std::shared_ptr<AsyncChain> chain = std::move(chains_[index]);
  --live_;
  holes_ = true;
  try {
    chain->onComplete.Invoke();
  } catch (...) {
    engine::Log::Exception(std::current_exception());
  }
  if (chain->context_ == this) Layer(chain->layer()).Dec();
}

void PlannerSynchronizationContext::TerminateChains(int mask) {
  const std::size_t count = chains_.size();
  for (std::size_t index = 0; index < count && index < chains_.size(); ++index) {
    if (!chains_[index]) continue;  // ended in the pass that is running
    const std::shared_ptr<AsyncChain> chain = chains_[index];
    if ((static_cast<int>(chain->layer()) & ~mask) == 0) chain->Terminate();
  }
}

void PlannerSynchronizationContext::Compact() noexcept {
  if (!holes_) return;
  std::erase(chains_, nullptr);
  holes_ = false;
}

void PlannerSynchronizationContext::Clear() {
  std::vector<std::shared_ptr<AsyncChain>> dropped = std::exchange(chains_, {});
  live_ = 0;
  holes_ = false;
  for (const auto& chain : dropped) {
    if (chain) chain->context_ = nullptr;
  }
  for (ChainLayer& layer : chainsLayers_) layer = ChainLayer();
  // `dropped` goes last: what the chains' states held (awaiters, flows) lets go here.
}

}  // namespace Zarn::Core::Asyncs::Internal
