// The audio service of a world: owns the backend and the mixers (which live
// as long as the world, across scene loads) and, each frame, hands the
// mixer's gains to playing voices.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/WorldSystem.h"

namespace hl {

class AudioSource;

class AudioSystem : public WorldSystem {
 public:
  // The world's audio service, added on first use with the recording backend.
  static AudioSystem& Of(World& world);
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  AudioBackend& backend() const { return *backend_; }
  // Swaps the backend (the desktop installs SDL2_mixer at start); voices of
  // the old one are restarted on the new one.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  AudioMixer& CreateMixer(std::string name);
  AudioMixer* FindMixer(std::string_view name) const;
  // The game's mixer "GameMixer": groups "Master", "Music" (exposed as
  // "musicVolume") and "GameSound" (exposed as "gameSound"), both levels
  // starting at 1 (full); made on first use.
  AudioMixer& GameMixer();
  // An exposed parameter of any mixer.
  std::optional<float> GetMixerFloat(std::string_view parameter) const;

  // Silences every voice without stopping it (a full-screen ad is up).
  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

  void OnFrame(World& world) override;
  void OnComponentDestroyed(Component& c) override;

 private:
  friend class AudioSource;
  void Track(AudioSource* source);
  void Untrack(AudioSource* source);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<std::unique_ptr<AudioMixer>> mixers_;
  std::vector<AudioSource*> sources_;
  bool muted_ = false;
};

}  // namespace hl
