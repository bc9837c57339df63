// PCM WAV reading and writing. Only what our own clips need: 8- or 16-bit
// integer PCM, any rate, one or two channels; other chunks are skipped.
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

// Turns WAV bytes into clips of 16-bit samples and clips back into WAV bytes. LoadWav reads a file
// and hands the bytes to DecodeWav, which walks the chunks and returns null for whatever it can't
// use. A clip either holds its samples from the start or has a function that makes them at the
// first call of samples(), which EncodeWav also goes through. Stereo samples are interleaved, and
// sample counts cover both channels together.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Drops the folder and the last extension: "sounds/bark.loud.wav" gives "bark.loud". A name whose
// only dot comes first, such as ".wav", is kept whole.
std::string BaseName(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = file.rfind('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

// A rate of 0 or less becomes 22050, and a channel count other than 2 becomes mono. The class must
// declare sampleCount_ ahead of samples_, since the size has to be read before the vector is moved
// from.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      channels_(channels == 2 ? 2 : 1),
      sampleCount_(samples.size()),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::size_t sampleCount,
                     std::function<std::vector<int16_t>()> make)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 22050),
      channels_(channels == 2 ? 2 : 1),
      sampleCount_(sampleCount),
      make_(std::move(make)) {}

const std::vector<int16_t>& AudioClip::samples() const {
  // call_once lets several threads ask at the same time while the maker runs once. The maker is
  // dropped afterwards, which frees whatever it captured.
  std::call_once(made_, [this] {
    if (!make_) return;
    samples_ = make_();
    make_ = nullptr;
    // length() relies on the declared count before any samples exist, so a maker returning another
    // number would make it wrong.
    HL_ASSERT(samples_.size() == sampleCount_, "a made clip has the length it declared");
  });
  return samples_;
}

// The count covers all channels: 44100 stereo samples at 22050 Hz last 44100 / 2 / 22050 = 1
// second.
double AudioClip::length() const { return static_cast<double>(sampleCount_) / channels_ / sampleRate_; }

AudioClipRef AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("audio clip not found: " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto clip = DecodeWav(BaseName(path), bytes);
  // DecodeWav reports nothing itself, so the failure is logged here, where the path is known.
  if (!clip) Log::Error("audio clip is not a PCM WAV file: " + path);
  return clip;
}

AudioClipRef AudioClip::DecodeWav(std::string name, const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return nullptr;
  int channels = 0, rate = 0, bits = 0;
  const uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    uint32_t size = Le32(b.data() + at + 4);
    const uint8_t* body = b.data() + at + 8;
    std::size_t avail = b.size() - at - 8;
    // The format has to come before the data, because the loop stops at the data chunk; otherwise
    // channels is still 0 and the check below rejects the file.
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return nullptr;
      if (Le16(body) != 1) return nullptr;  // integer PCM only
      channels = Le16(body + 2);
      rate = static_cast<int>(Le32(body + 4));
      bits = Le16(body + 14);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      data = body;
      dataSize = size < avail ? size : avail;  // a truncated file keeps what it has
      break;
    }
    if (size > avail) return nullptr;
    // Chunks are padded to an even length, so one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (!data || (channels != 1 && channels != 2) || rate <= 0 || (bits != 8 && bits != 16)) return nullptr;
  std::vector<int16_t> samples;
  if (bits == 16) {
    // An odd byte left at the end of cut-off data is dropped by the division.
    samples.resize(dataSize / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(Le16(data + 2 * i));
  } else {
    samples.resize(dataSize);
    // 8-bit WAV samples are unsigned with silence at 128, so 128 becomes 0 and 255 becomes 127 *
    // 256 = 32512.
    for (std::size_t i = 0; i < dataSize; ++i) samples[i] = static_cast<int16_t>((data[i] - 128) << 8);
  }
  // Cuts an incomplete last stereo frame: 7 samples become 6.
  samples.resize(samples.size() / channels * channels);
  return std::make_shared<AudioClip>(std::move(name), rate, channels, std::move(samples));
}

std::vector<uint8_t> AudioClip::EncodeWav() const {
  std::vector<uint8_t> out;
  const std::vector<int16_t>& samples = this->samples();
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes, hence 36 rather than the 44 of the whole
  // header. One second of mono at 22050 Hz has 44100 data bytes and writes 44136 here.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(channels_));
  Put32(out, static_cast<uint32_t>(sampleRate_));
  Put32(out, static_cast<uint32_t>(sampleRate_ * channels_ * 2));
  Put16(out, static_cast<uint16_t>(channels_ * 2));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace hl
