// A sound in memory: 16-bit PCM samples, mono or stereo. Clips are loaded
// from WAV files or made in code (AudioClipLibrary), and shared by sources.
// A clip made in code may be given its length and the function that makes
// its samples: they are made the first time something asks for them, so a
// run that never plays a clip never pays for making it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hl {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  // `make` must give exactly `sampleCount` samples; it runs once, on the
  // first call of samples() (from any thread).
  AudioClip(std::string name, int sampleRate, int channels, std::size_t sampleCount,
            std::function<std::vector<int16_t>()> make);

  // Reads a PCM WAV file (8 or 16 bit); null with an error line when the
  // file is missing or not such a file.
  static std::shared_ptr<const AudioClip> LoadWav(const std::string& path);
  static std::shared_ptr<const AudioClip> DecodeWav(std::string name, const std::vector<uint8_t>& bytes);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<int16_t>& samples() const;
  double length() const;  // seconds

  // The clip as a 16-bit PCM WAV file (backends that load files take this).
  std::vector<uint8_t> EncodeWav() const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::size_t sampleCount_;
  mutable std::function<std::vector<int16_t>()> make_;
  mutable std::once_flag made_;
  mutable std::vector<int16_t> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace hl
