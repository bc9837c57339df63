// Audio sources: playing follows the object's activation, and the gain
// follows the mixer (refreshed by AudioSystem each frame).
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {

// Turns a component's settings into backend voices: one main voice, replaced on each Play, and a
// list of one-shots that overlap it. Playing registers the source with AudioSystem, which then
// refreshes gains and clears ended voices each frame. A voice id of 0 means nothing is playing.
void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  if (voice_) AudioSystem::Of(world()).backend().SetPitch(voice_, pitch_);
}

float AudioSource::OutputGain() const {
  if (mute) return 0.0f;
  // Negative volume counts as silence, while values above 1 pass through. Volume 0.5 in a group at
  // -20 dB gives 0.05.
  float gain = volume < 0.0f ? 0.0f : volume;
  return outputAudioMixerGroup ? gain * outputAudioMixerGroup->EffectiveGain() : gain;
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  AudioSystem& audio = AudioSystem::Of(world());
  audio.Track(this);
  // Without this the old voice would play on under the new one, with no id left to stop it.
  if (voice_) audio.backend().Stop(voice_);
  voice_ = audio.backend().Play(clip, loop, OutputGain(), pitch_);
}

void AudioSource::Stop() {
  if (!voice_) return;
  AudioSystem::Of(world()).backend().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  if (!voice_) return false;
  // Looks the system up without creating one, so a mere query leaves the world unchanged.
  auto* audio = world().GetSystem<AudioSystem>();
  return audio && audio->backend().IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  AudioSystem& audio = AudioSystem::Of(world());
  audio.Track(this);
  VoiceId v = audio.backend().Play(oneShot, false, OutputGain() * volumeScale, pitch_);
  // The scale is kept beside the id because the frame refresh recomputes the gain from scratch and
  // must apply it again.
  if (v) oneShots_.emplace_back(v, volumeScale);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  auto* audio = world().GetSystem<AudioSystem>();
  if (!audio) return;
  Stop();
  for (auto& [v, scale] : oneShots_) audio->backend().Stop(v);
  oneShots_.clear();
}

void AudioSource::OnDestroy() {
  // The system holds plain pointers to sources, so this one has to leave the list before it goes
  // away.
  if (auto* audio = world().GetSystem<AudioSystem>()) audio->Untrack(this);
}

void AudioSource::Inspect(Inspector& in) {
  in.Field("clip", clip ? clip->name() : std::string());
  in.Field("isPlaying", isPlaying());
  in.Field("loop", loop);
  in.Field("volume", volume);
  in.Field("pitch", pitch_);
  in.Field("outputGain", OutputGain());
}

}  // namespace hl
