#pragma once

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/testing/test_engine.h"
#include "engine/tween/tweens.h"

namespace engine::tween_test {

// A fresh engine with a float to tween and a journal of callbacks, each entry "<what>@<frame>".
class TweenFixture : public testing::TestEngine {
 protected:
  float value = 0.0f;
  std::vector<std::string> journal;

  TweenHandle FloatTo(float end, double duration, float* target = nullptr) {
    float* v = target != nullptr ? target : &value;
    return Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, end, duration)
        .SetEase(Ease::Linear);
  }

  void Note(const std::string& what) {
    journal.push_back(what + "@" + std::to_string(Time::frameCount()));
  }

  // Journals the start, step, completion and kill of a tween under `name`.
  template <class Handle>
  Handle& Watch(Handle& handle, const std::string& name) {
    handle.OnStart([this, name] { Note(name + ".start"); })
        .OnStepComplete([this, name] { Note(name + ".step"); })
        .OnComplete([this, name] { Note(name + ".complete"); })
        .OnKill([this, name] { Note(name + ".kill"); });
    return handle;
  }
};

}  // namespace engine::tween_test
