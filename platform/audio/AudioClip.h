// A sound in memory: 16-bit PCM samples, mono or stereo. Clips are loaded
// from WAV files or made in code (AudioClipLibrary), and shared by sources.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hl {

class AudioClip {
 public:
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  // Reads a PCM WAV file (8 or 16 bit); null with an error line when the
  // file is missing or not such a file.
  static std::shared_ptr<const AudioClip> LoadWav(const std::string& path);
  static std::shared_ptr<const AudioClip> DecodeWav(std::string name, const std::vector<uint8_t>& bytes);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<int16_t>& samples() const { return samples_; }
  double length() const;  // seconds

  // The clip as a 16-bit PCM WAV file (backends that load files take this).
  std::vector<uint8_t> EncodeWav() const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace hl
