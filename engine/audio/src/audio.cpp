#include "engine/audio/audio.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

struct AudioState {
  std::vector<AudioSource*> sources;  // those with voices; not owned
  std::vector<AudioMixer*> mixers;    // those in a transition; not owned
  std::vector<VoiceState> frame;      // reused for the output's per-frame view
  std::unique_ptr<AudioOutput> output;
  Engine* installed = nullptr;
  VoiceId nextVoice = 1;
};

AudioState& State() {
  static AudioState state;
  return state;
}

void InstallIntoCurrentEngine() {
  if (Engine::Exists() && State().installed != &Engine::Current())
    Audio::Install(Engine::Current());
}

template <class T>
void Forget(std::vector<T*>& list, T* item) {
  const auto at = std::find(list.begin(), list.end(), item);
  if (at != list.end()) list.erase(at);
}

}  // namespace

void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
  InstallIntoCurrentEngine();  // so the engine's shutdown drops it
  State().output = std::move(output);
}

AudioOutput* Audio::output() { return State().output.get(); }

void Audio::Advance(double unscaledDelta) {
  AudioState& state = State();
  // Nothing here calls game code, so the lists cannot change under the loops.
  std::size_t kept = 0;
  for (AudioSource* source : state.sources) {
    if (source->Advance(unscaledDelta)) {
      state.sources[kept++] = source;
    } else {
      source->registered_ = false;
    }
  }
  state.sources.resize(kept);

  kept = 0;
  for (AudioMixer* mixer : state.mixers) {
    mixer->AdvanceTransition(unscaledDelta);
    if (mixer->isTransitioning()) state.mixers[kept++] = mixer;
  }
  state.mixers.resize(kept);

  if (state.output) {
    state.frame.clear();
    for (const AudioSource* source : state.sources) source->CollectVoices(state.frame);
    state.output->OnFrame(state.frame);
  }
}

std::size_t Audio::playingSourceCount() { return State().sources.size(); }

void Audio::Install(Engine& engine) {
  AudioState& state = State();
  if (state.installed == &engine) return;
  state.installed = &engine;
  engine.AddPhaseHandler(FramePhase::AudioClock, [] { Audio::Advance(Time::unscaledDeltaTime()); });
  engine.AddShutdownHandler([] { Audio::Reset(); });
}

void Audio::Reset() {
  AudioState& state = State();
  for (AudioSource* source : state.sources) source->registered_ = false;
  state.sources.clear();
  state.mixers.clear();
  state.frame.clear();
  state.output.reset();
  state.installed = nullptr;
}

void Audio::SourceGainedVoices(AudioSource& source) {
  InstallIntoCurrentEngine();
  State().sources.push_back(&source);
}

void Audio::SourceLost(AudioSource& source) { Forget(State().sources, &source); }

void Audio::MixerTransitionStarted(AudioMixer& mixer) {
  InstallIntoCurrentEngine();
  auto& mixers = State().mixers;
  if (std::find(mixers.begin(), mixers.end(), &mixer) == mixers.end()) mixers.push_back(&mixer);
}

void Audio::MixerLost(AudioMixer& mixer) { Forget(State().mixers, &mixer); }

VoiceId Audio::NextVoiceId() { return State().nextVoice++; }

}  // namespace engine
