/*
 * Runs the audio clock: a tick moves on the sources that have voices and the mixers in a
 * transition, then shows the output the voices still live. Everything shares one AudioState in the
 * engine context, whose lists hold raw pointers, so sources and mixers must report their own end
 * through SourceLost and MixerLost. Install creates that state and must come before the calls that
 * require it.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_clip_loader.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

constexpr std::uint32_t kNotOnClock = AudioSource::kNotOnClock;

struct AudioState {
  std::vector<AudioSource*> sources;  // those with voices, null where one left; not owned
  std::vector<AudioMixer*> mixers;    // those in a transition; not owned
  std::vector<VoiceState> frame;      // reused for the output's per-frame view
  std::unique_ptr<AudioOutput> output;
  // Starts at 1 because id 0 marks a voice that is not playing.
  VoiceId nextVoice = 1;
};

AudioState& State() { return EngineContext::Required().Get<AudioState>(); }
// For the destructors of sources and mixers, which may outlive the engine's modules.
AudioState* StateIfInstalled() {
  EngineContext* context = EngineContext::Current();
  return context != nullptr ? context->Find<AudioState>() : nullptr;
}

}  // namespace

// A null output is allowed and turns sound off. Voices already live are not announced to a new
// output here; it first meets them in OnFrame.
void Audio::SetOutput(std::unique_ptr<AudioOutput> output) { State().output = std::move(output); }

AudioOutput* Audio::output() {
  AudioState* state = StateIfInstalled();
  return state != nullptr ? state->output.get() : nullptr;
}

void Audio::Advance(double unscaledDelta) {
  AudioState& state = State();
  if (state.output) state.output->OnTickBegin(unscaledDelta);
  // Nothing here calls game code, so the lists cannot change under the loops.
  std::size_t kept = 0;
  // Compacts the list in place while advancing it, and a kept source learns its new place, which
  // SourceLost relies on. With [A, null, B] and both still playing, A stays at 0, B moves to 1 and
  // the list shrinks to 2.
  for (AudioSource* source : state.sources) {
    if (source == nullptr) continue;
    if (source->Advance(unscaledDelta)) {
      source->_clockIndex = static_cast<std::uint32_t>(kept);
      state.sources[kept++] = source;
    } else {
      source->_clockIndex = kNotOnClock;
    }
  }
  state.sources.resize(kept);

  // Transitions move before the voices are collected, so the frame's volumes include this tick's
  // mixer levels.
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

std::size_t Audio::playingSourceCount() {
  const AudioState& state = State();
  return static_cast<std::size_t>(
      std::count_if(state.sources.begin(), state.sources.end(),
                    [](const AudioSource* source) { return source != nullptr; }));
}

void Audio::Install(Engine& engine) {
  engine.context().Emplace<AudioState>();
  RegisterAudioClipLoader();
  RegisterAudioMixerLoader();
  engine.AddPhaseHandler(FramePhase::AudioClock, [] { Audio::Advance(Time::unscaledDeltaTime()); });
}

void Audio::SourceGainedVoices(AudioSource& source) {
  AudioState& state = State();
  source._clockIndex = static_cast<std::uint32_t>(state.sources.size());
  state.sources.push_back(&source);
}

// Leaves a null instead of erasing, since erasing would shift later sources away from their stored
// _clockIndex; the next Advance closes the gap.
void Audio::SourceLost(AudioSource& source) {
  if (source._clockIndex == kNotOnClock) return;
  if (AudioState* state = StateIfInstalled()) state->sources[source._clockIndex] = nullptr;
  source._clockIndex = kNotOnClock;
}

void Audio::MixerTransitionStarted(AudioMixer& mixer) {
  auto& mixers = State().mixers;
  // A transition restarted while one runs must not list the mixer twice, or it would be advanced
  // twice a tick.
  if (std::find(mixers.begin(), mixers.end(), &mixer) == mixers.end()) mixers.push_back(&mixer);
}

void Audio::MixerLost(AudioMixer& mixer) {
  AudioState* state = StateIfInstalled();
  if (state == nullptr) return;
  const auto at = std::find(state->mixers.begin(), state->mixers.end(), &mixer);
  if (at != state->mixers.end()) state->mixers.erase(at);
}

VoiceId Audio::NextVoiceId() { return State().nextVoice++; }

}  // namespace engine
