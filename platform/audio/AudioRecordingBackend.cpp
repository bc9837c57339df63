// The recording backend: voices are bookkeeping only.
#include "platform/audio/AudioRecordingBackend.h"

#include "platform/core/Value.h"

namespace hl {

// Stands in for a real output by keeping a table of voices and a log of requests. Play gives each
// voice a fresh id and a time left, Update counts that time down, and a voice counts as playing
// for as long as it is in the table.
VoiceId AudioRecordingBackend::Play(const AudioClipRef& clip, bool loop, float gain, float pitch) {
  if (!clip) return 0;
  VoiceId id = next_++;
  // The floor keeps the division finite for zero or negative pitch; at pitch 2 a 0.3 second clip
  // lasts 0.15 seconds.
  double p = pitch > 0.01f ? pitch : 0.01;
  voices_[id] = {clip, loop, gain, pitch, clip->length() / p};
  requests_.push_back(std::string(loop ? "loop " : "play ") + clip->name() + " gain " + FormatFloat(gain));
  return id;
}

void AudioRecordingBackend::Stop(VoiceId voice) {
  auto it = voices_.find(voice);
  // Stopping an ended or unknown voice leaves no line in the log.
  if (it == voices_.end()) return;
  requests_.push_back("stop " + it->second.clip->name());
  voices_.erase(it);
}

void AudioRecordingBackend::SetGain(VoiceId voice, float gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void AudioRecordingBackend::SetPitch(VoiceId voice, float pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

bool AudioRecordingBackend::IsPlaying(VoiceId voice) const { return voices_.count(voice) != 0; }

void AudioRecordingBackend::Update(double realDelta) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    // Loops skip the countdown and stay until Stop.
    if (!it->second.loop) {
      it->second.remaining -= realDelta;
      if (it->second.remaining <= 0) {
        it = voices_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

}  // namespace hl
