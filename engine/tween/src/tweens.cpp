#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/core/engine_context.h"
#include "tween_engine.h"

namespace engine {
TweenEngine& TweenEngine::Instance() { return EngineContext::Required().Get<TweenEngine>(); }

TweenEngine::~TweenEngine() { Reset(); }

void TweenEngine::Add(std::shared_ptr<Tween> tween) { _tweens.push_back(std::move(tween)); }

void TweenEngine::Update(UpdateType type, double delta, double unscaledDelta) {
  ++_depth;
  const std::size_t count = _tweens.size();  // tweens made during the update wait for the next
  for (std::size_t i = 0; i < count; ++i) {
    Tween* tween = _tweens[i].get();  // owned until the sweep, even if the vector grows
    if (tween->updateType() == type) tween->EngineUpdate(delta, unscaledDelta);
  }
  --_depth;
  Sweep();
}

void TweenEngine::Sweep() {
  if (_depth > 0) return;
  std::erase_if(_tweens, [](const std::shared_ptr<Tween>& tween) {
    return !tween->IsActive() || tween->IsNested();
  });
}

bool TweenEngine::Any(const TweenId& id) const {
  return std::any_of(_tweens.begin(), _tweens.end(), [&](const std::shared_ptr<Tween>& tween) {
    return tween->IsActive() && !tween->IsNested() && tween->id() == id;
  });
}

std::size_t TweenEngine::ActiveCount() const {
  return static_cast<std::size_t>(std::count_if(
      _tweens.begin(), _tweens.end(),
      [](const std::shared_ptr<Tween>& tween) { return tween->IsActive() && !tween->IsNested(); }));
}

void TweenEngine::Reset() {
  // Moved out first: a tween's destructor must not find itself in a half-cleared list.
  std::vector<std::shared_ptr<Tween>> dropped;
  dropped.swap(_tweens);
  dropped.clear();
  _depth = 0;
  defaultEase = Ease::OutQuad;
}

SequenceHandle Tweens::CreateSequence() {
  auto sequence = std::make_shared<Sequence>();
  TweenEngine::Instance().Add(sequence);
  return SequenceHandle(sequence);
}

TweenHandle Tweens::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return TweenHandle();
  tween->SetEase(TweenEngine::Instance().defaultEase);
  TweenHandle handle(tween);
  TweenEngine::Instance().Add(std::move(tween));
  return handle;
}

int Tweens::Kill(const TweenId& id, bool complete) {
  if (id.empty()) return 0;
  return TweenEngine::Instance().KillWhere([&](const Tween& t) { return t.id() == id; }, complete);
}

int Tweens::KillTarget(const Object& target, bool complete) {
  return TweenEngine::Instance().KillWhere([&](const Tween& t) { return t.HasTarget(target); },
                                           complete);
}

int Tweens::KillTarget(const void* key, bool complete) {
  if (key == nullptr) return 0;
  return TweenEngine::Instance().KillWhere([&](const Tween& t) { return t.HasTarget(key); },
                                           complete);
}

int Tweens::KillAll(bool complete) {
  return TweenEngine::Instance().KillWhere([](const Tween&) { return true; }, complete);
}

bool Tweens::IsTweening(const TweenId& id) { return TweenEngine::Instance().Any(id); }

std::size_t Tweens::ActiveCount() { return TweenEngine::Instance().ActiveCount(); }

Ease Tweens::defaultEase() { return TweenEngine::Instance().defaultEase; }

void Tweens::SetDefaultEase(Ease ease) { TweenEngine::Instance().defaultEase = ease; }

void Tweens::ManualUpdate(double delta, double unscaledDelta) {
  TweenEngine::Instance().Update(UpdateType::Manual, delta, unscaledDelta);
}

void Tweens::Update(UpdateType type, double delta, double unscaledDelta) {
  TweenEngine::Instance().Update(type, delta, unscaledDelta);
}

void Tweens::Reset() { TweenEngine::Instance().Reset(); }

}  // namespace engine
