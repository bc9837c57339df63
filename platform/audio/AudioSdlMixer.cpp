// The desktop audio backend over SDL2_mixer. Each voice is a mixer channel;
// a voice id remembers its channel and the channel remembers the voice it
// plays, so a reused channel never answers for an old voice. SDL2_mixer has
// no per-channel pitch, so pitch changes are accepted and not heard.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

constexpr int kChannels = 32;

class SdlMixerBackend final : public AudioBackend {
 public:
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Error(std::string("audio: cannot start SDL audio: ") + SDL_GetError());
      return false;
    }
    initialised_ = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      Log::Error(std::string("audio: cannot open the output device: ") + Mix_GetError());
      return false;
    }
    opened_ = true;
    Mix_AllocateChannels(kChannels);
    playing_.assign(kChannels, 0);
    return true;
  }

  ~SdlMixerBackend() override {
    if (opened_) {
      Mix_HaltChannel(-1);
      for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk.chunk);
      Mix_CloseAudio();
    }
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  VoiceId Play(const AudioClipRef& clip, bool loop, float gain, float /*pitch*/) override {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
      Log::Warning("audio: no free channel for " + clip->name());
      return 0;
    }
    Mix_Volume(channel, Volume(gain));
    VoiceId id = next_++;
    playing_[channel] = id;
    channelOf_[id] = channel;
    return id;
  }

  void Stop(VoiceId voice) override {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
    channelOf_.erase(voice);
  }

  void SetGain(VoiceId voice, float gain) override {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, Volume(gain));
  }

  void SetPitch(VoiceId, float) override {}

  bool IsPlaying(VoiceId voice) const override {
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
  }

  void Update(double) override {
    // Forget voices whose channel went quiet or moved on.
    for (auto it = channelOf_.begin(); it != channelOf_.end();) {
      if (playing_[it->second] != it->first || !Mix_Playing(it->second))
        it = channelOf_.erase(it);
      else
        ++it;
    }
  }

  const char* name() const override { return "SDL2_mixer"; }

 private:
  struct Cached {
    AudioClipRef clip;  // kept alive while its chunk is
    Mix_Chunk* chunk;
  };

  static int Volume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return gain >= 1.0f ? MIX_MAX_VOLUME : static_cast<int>(gain * MIX_MAX_VOLUME + 0.5f);
  }

  int ChannelOf(VoiceId voice) const {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end() || playing_[it->second] != voice) return -1;
    return it->second;
  }

  Mix_Chunk* ChunkFor(const AudioClipRef& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
    std::vector<uint8_t> wav = clip->EncodeWav();
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      Log::Error("audio: cannot load " + clip->name() + ": " + Mix_GetError());
      return nullptr;
    }
    chunks_[clip.get()] = {clip, chunk};
    return chunk;
  }

  bool initialised_ = false, opened_ = false;
  std::map<const AudioClip*, Cached> chunks_;
  std::vector<VoiceId> playing_;      // by channel
  std::map<VoiceId, int> channelOf_;  // live voices
  VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend() {
  auto backend = std::make_unique<SdlMixerBackend>();
  if (!backend->Open()) return nullptr;
  return backend;
}

}  // namespace hl
