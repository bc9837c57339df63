// Clips: WAV files in and out, and the game's own synthesized clips.
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

TEST(AudioClipTest, WavRoundTripKeepsSamplesRateAndChannels) {
  AudioClip clip("tone", 8000, 2, {0, 1, -1, 32767, -32768, 5});
  auto back = AudioClip::DecodeWav("tone", clip.EncodeWav());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->samples(), clip.samples());
  EXPECT_EQ(back->sampleRate(), 8000);
  EXPECT_EQ(back->channels(), 2);
  EXPECT_DOUBLE_EQ(back->length(), 3.0 / 8000);
}

TEST(AudioClipTest, BrokenFilesAreRefused) {
  std::vector<uint8_t> good = AudioClip("x", 8000, 1, {1, 2, 3}).EncodeWav();
  std::vector<uint8_t> notRiff = good;
  notRiff[0] = 'X';
  std::vector<uint8_t> floatPcm = good;
  floatPcm[20] = 3;  // format tag: IEEE float
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 30);
  for (const auto& bytes : {notRiff, floatPcm, truncated, std::vector<uint8_t>{}})
    EXPECT_FALSE(AudioClip::DecodeWav("x", bytes));
  Log::Clear();
  EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/bark.wav"));
  EXPECT_TRUE(Log::Contains("audio clip not found: /nonexistent/bark.wav"));
}

// A clip made in code costs nothing until it is heard: its length is known
// up front, and its samples are made once, on the first ask.
TEST(AudioClipTest, MadeClipMakesItsSamplesOnceWhenFirstAsked) {
  int calls = 0;
  AudioClip clip("tone", 8000, 1, 4000, [&] {
    ++calls;
    return std::vector<int16_t>(4000, 7);
  });
  EXPECT_DOUBLE_EQ(clip.length(), 0.5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(clip.EncodeWav().size(), 44u + 8000u);
  EXPECT_EQ(clip.samples().size(), 4000u);
  EXPECT_EQ(calls, 1);
}

TEST(AudioClipTest, LibraryClipsAreShortAndAudible) {
  for (const std::string& name : AudioClipLibrary::Names()) {
    AudioClipRef clip = AudioClipLibrary::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.03) << name;
    EXPECT_LT(clip->length(), 3.0) << name;
    int peak = 0;
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << name;
    EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->samples().size()) / clip->sampleRate()) << name;
    EXPECT_EQ(AudioClipLibrary::Get(name), clip);  // made once
  }
  EXPECT_FALSE(AudioClipLibrary::Get("Meow"));
}

}  // namespace
}  // namespace hl
