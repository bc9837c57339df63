// The desktop audio backend over the SDL2_mixer module. Each voice is a
// mixer channel; a voice id remembers its channel and the channel remembers
// the voice it plays, so a reused channel never answers for an old voice.
// SDL2_mixer has no per-channel pitch, so pitch changes are accepted and not
// heard. The module is loaded and the output device opened when the first
// voice is asked for, so a run that plays no sound neither maps the mixer's
// codec libraries nor waits for the device's thread when it ends; a device
// that cannot be opened is said once, and the game goes on silent.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioBackendModule.h"
#include "platform/core/BackendModule.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

constexpr int kChannels = 32;

class SdlMixerBackend final : public AudioBackend {
 public:
  ~SdlMixerBackend() override {
    if (!mixer_) return;
    mixer_->halt(-1);
    for (auto& [clip, cached] : chunks_) mixer_->free(cached.chunk);
    mixer_->close();
  }

  VoiceId Play(const AudioClipRef& clip, bool loop, float gain, float /*pitch*/) override {
    if (!clip || !Opened()) return 0;
    void* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = mixer_->play(chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
      Log::Warning("audio: no free channel for " + clip->name());
      return 0;
    }
    mixer_->volume(channel, Volume(gain));
    VoiceId id = next_++;
    playing_[channel] = id;
    channelOf_[id] = channel;
    return id;
  }

  void Stop(VoiceId voice) override {
    int channel = ChannelOf(voice);
    if (channel >= 0) mixer_->halt(channel);
    channelOf_.erase(voice);
  }

  void SetGain(VoiceId voice, float gain) override {
    int channel = ChannelOf(voice);
    if (channel >= 0) mixer_->volume(channel, Volume(gain));
  }

  void SetPitch(VoiceId, float) override {}

  bool IsPlaying(VoiceId voice) const override {
    int channel = ChannelOf(voice);
    return channel >= 0 && mixer_->playing(channel);
  }

  void Update(double) override {
    // Forget voices whose channel went quiet or moved on.
    for (auto it = channelOf_.begin(); it != channelOf_.end();) {
      if (playing_[it->second] != it->first || !mixer_->playing(it->second))
        it = channelOf_.erase(it);
      else
        ++it;
    }
  }

  const char* name() const override { return "SDL2_mixer"; }

 private:
  struct Cached {
    AudioClipRef clip;  // kept alive while its chunk is
    void* chunk;
  };

  // Loads the module and opens the device on first use; one try only.
  bool Opened() {
    if (mixer_ || tried_) return mixer_ != nullptr;
    tried_ = true;
    std::string error;
    using EntryFn = const AudioMixerFunctions* (*)();
    auto entry = reinterpret_cast<EntryFn>(BackendModule::Entry(kAudioBackendModule, kAudioBackendEntry, &error));
    const AudioMixerFunctions* mixer = entry ? entry() : nullptr;
    if (!mixer) {
      Log::Error("audio: " + error + "; the game goes on without sound");
      return false;
    }
    if (!mixer->open(kChannels, error)) {
      Log::Error("audio: " + error + "; the game goes on without sound");
      return false;
    }
    mixer_ = mixer;
    playing_.assign(kChannels, 0);
    return true;
  }

  static int Volume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return gain >= 1.0f ? kAudioMixerMaxVolume : static_cast<int>(gain * kAudioMixerMaxVolume + 0.5f);
  }

  int ChannelOf(VoiceId voice) const {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end() || playing_[it->second] != voice) return -1;
    return it->second;
  }

  void* ChunkFor(const AudioClipRef& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    std::vector<uint8_t> wav = clip->EncodeWav();
    std::string error;
    void* chunk = mixer_->load(wav.data(), wav.size(), error);
    if (!chunk) {
      Log::Error("audio: cannot load " + clip->name() + ": " + error);
      return nullptr;
    }
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
  }

  const AudioMixerFunctions* mixer_ = nullptr;  // set once the device is open
  bool tried_ = false;
  std::map<const AudioClip*, Cached> chunks_;
  std::vector<VoiceId> playing_;      // by channel
  std::map<VoiceId, int> channelOf_;  // live voices
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend() { return std::make_unique<SdlMixerBackend>(); }

}  // namespace hl
