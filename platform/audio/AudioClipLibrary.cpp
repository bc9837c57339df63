// The game's clips, synthesized: a few sine and noise voices with short
// envelopes. Each is described on first use and kept for the process; its
// samples are made when something first asks for them (a sound played).
#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <random>

#include "platform/core/Distributions.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

struct Voice {
  double start, length, freq, freqEnd, amp;
  bool noise = false;
};

std::size_t SampleCount(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

std::vector<int16_t> Synthesize(double seconds, const std::vector<Voice>& voices) {
  std::vector<double> mix(SampleCount(seconds), 0.0);
  std::minstd_rand noise(7);
  auto white = [](std::minstd_rand& engine) { return UniformReal<double>(engine, -1.0, 1.0); };
  for (const Voice& v : voices) {
    auto first = static_cast<std::size_t>(v.start * kRate);
    auto count = static_cast<std::size_t>(v.length * kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double u = t / v.length;
      // Quick attack, linear release: no clicks at either end.
      double env = std::min(1.0, t / 0.005) * (1.0 - u);
      double f = v.freq + (v.freqEnd - v.freq) * u;
      phase += kTau * f / kRate;
      double s = v.noise ? white(noise) : std::sin(phase);
      mix[first + i] += v.amp * env * s;
    }
  }
  std::vector<int16_t> pcm(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) pcm[i] = static_cast<int16_t>(std::clamp(mix[i], -1.0, 1.0) * 32000.0);
  return pcm;
}

AudioClipRef Render(std::string name, double seconds, std::vector<Voice> voices) {
  return std::make_shared<AudioClip>(std::move(name), kRate, 1, SampleCount(seconds),
                                     [seconds, voices = std::move(voices)] { return Synthesize(seconds, voices); });
}

// A little tune, one note per beat, each note with a fifth under it.
AudioClipRef Loop(std::string name, const std::vector<double>& notes, double beat) {
  std::vector<Voice> v;
  for (std::size_t i = 0; i < notes.size(); ++i) {
    v.push_back({i * beat, beat, notes[i], notes[i], 0.25});
    v.push_back({i * beat, beat, notes[i] / 1.5, notes[i] / 1.5, 0.12});
  }
  return Render(std::move(name), notes.size() * beat, v);
}

AudioClipRef Make(std::string_view name) {
  std::string n(name);
  if (name == "ButtonClick") return Render(n, 0.06, {{0, 0.06, 1800, 900, 0.6}});
  if (name == "DogBark")
    return Render(n, 0.35, {{0, 0.15, 520, 300, 0.6}, {0, 0.15, 0, 0, 0.25, true}, {0.18, 0.15, 480, 280, 0.5}});
  // A soft paw on the ground: a short low thump under a brush of noise.
  if (name == "Footstep") return Render(n, 0.07, {{0, 0.05, 140, 70, 0.35}, {0, 0.04, 0, 0, 0.12, true}});
  if (name == "MetalBeep") return Render(n, 0.25, {{0, 0.25, 1320, 1320, 0.5}});
  if (name == "Failure") return Render(n, 0.9, {{0, 0.3, 440, 415, 0.5}, {0.3, 0.3, 392, 370, 0.5}, {0.6, 0.3, 330, 311, 0.5}});
  if (name == "Success") return Render(n, 0.9, {{0, 0.3, 523, 523, 0.5}, {0.3, 0.3, 659, 659, 0.5}, {0.6, 0.3, 784, 784, 0.5}});
  if (name == "MenuMusic") return Loop(n, {262, 330, 392, 330, 294, 349, 440, 349}, 0.25);
  if (name == "GamePlayMusic") return Loop(n, {220, 220, 262, 294, 220, 196, 262, 247}, 0.2);
  return nullptr;
}

}  // namespace

AudioClipRef AudioClipLibrary::Get(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipRef, std::less<>> made;
  std::lock_guard lock(mutex);
  if (auto it = made.find(name); it != made.end()) return it->second;
  AudioClipRef clip = Make(name);
  if (!clip) {
    Log::Error("no audio clip named \"" + std::string(name) + "\"");
    return nullptr;
  }
  made.emplace(std::string(name), clip);
  return clip;
}

std::vector<std::string> AudioClipLibrary::Names() {
  return {"ButtonClick", "DogBark", "Footstep", "MetalBeep", "Failure", "Success", "MenuMusic", "GamePlayMusic"};
}

}  // namespace hl
