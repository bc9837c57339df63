// The audio service: backend, mixers and the per-frame gain refresh that
// makes a mixer change audible on voices already playing.
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

// Owns the backend and the mixers, and keeps a list of the sources that have played. Of creates
// the service with a recording backend if the world has none, so callers can rely on getting one.
// Sources register through Track when they play; OnFrame then carries mixer, volume and mute
// changes to their live voices.
AudioSystem& AudioSystem::Of(World& world) {
  if (auto* s = world.GetSystem<AudioSystem>()) return *s;
  return *world.AddSystem(std::make_unique<AudioSystem>(std::make_unique<AudioRecordingBackend>()));
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  // The other methods use backend_ unchecked, so it must never be null.
  if (!backend_) backend_ = std::make_unique<AudioRecordingBackend>();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  std::vector<AudioSource*> restart;
  for (AudioSource* s : sources_) {
    // Only loops still sounding are noted for restart; one-shots and single plays end with the old
    // backend.
    if (s->voice_ && backend_->IsPlaying(s->voice_) && s->loop) restart.push_back(s);
    if (s->voice_) backend_->Stop(s->voice_);
    for (auto& [v, scale] : s->oneShots_) backend_->Stop(v);
    // Ids belong to the backend that issued them, so they are cleared before the swap; a stale one
    // could match an unrelated voice in the new backend.
    s->voice_ = 0;
    s->oneShots_.clear();
  }
  backend_ = std::move(backend);
  Log::Info(std::string("audio output: ") + backend_->name());
  // Runs after the swap so that Play reaches the new backend; the loops start again from the
  // beginning.
  for (AudioSource* s : restart) s->Play();
}

AudioMixer& AudioSystem::CreateMixer(std::string name) {
  if (AudioMixer* m = FindMixer(name)) return *m;
  mixers_.push_back(std::make_unique<AudioMixer>(std::move(name)));
  return *mixers_.back();
}

AudioMixer* AudioSystem::FindMixer(std::string_view name) const {
  for (auto& m : mixers_)
    if (m->name() == name) return m.get();
  return nullptr;
}

AudioMixer& AudioSystem::GameMixer() {
  if (AudioMixer* m = FindMixer("GameMixer")) return *m;
  AudioMixer& m = CreateMixer("GameMixer");
  // Must be added first: the first group becomes the master, and the two below take it as their
  // parent.
  m.AddGroup("Master");
  m.ExposeParameter("musicVolume", m.AddGroup("Music"), 1.0f, MixerUnit::Level);
  m.ExposeParameter("gameSound", m.AddGroup("GameSound"), 1.0f, MixerUnit::Level);
  return m;
}

std::optional<float> AudioSystem::GetMixerFloat(std::string_view parameter) const {
  // When several mixers expose the same name, the one created earliest answers.
  for (auto& m : mixers_)
    if (auto v = m->GetFloat(parameter)) return v;
  return std::nullopt;
}

void AudioSystem::Track(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Untrack(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::OnFrame(World& world) {
  // Advancing the backend first lets voices that end in this frame be dropped in the loop below.
  backend_->Update(world.time().unscaledDelta());
  for (AudioSource* s : sources_) {
    // The system-wide mute replaces the gain but leaves voices running, so they are heard again
    // mid-sound when it is lifted.
    float gain = muted_ ? 0.0f : s->OutputGain();
    if (s->voice_) {
      if (backend_->IsPlaying(s->voice_))
        backend_->SetGain(s->voice_, gain);
      else
        s->voice_ = 0;
    }
    // Ended one-shots go first, so gains are set only on live voices and the list does not grow
    // without limit.
    std::erase_if(s->oneShots_, [this](const auto& v) { return !backend_->IsPlaying(v.first); });
    for (auto& [v, scale] : s->oneShots_) backend_->SetGain(v, gain * scale);
  }
}

void AudioSystem::OnComponentDestroyed(Component& c) {
  // Erasing a source that is not in the list does nothing, so it is harmless if OnDestroy has
  // already removed it.
  if (auto* s = dynamic_cast<AudioSource*>(&c)) Untrack(s);
}

}  // namespace hl
