// The SDL2_mixer backend on SDL's silent "dummy" driver: voices start, are
// tracked and stop, without a sound card; a device that cannot be opened
// is said once and refuses every voice.
#include "platform/audio/AudioBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

TEST(AudioSdlMixerTest, VoicesPlayAndStopOnTheDummyDevice) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = MakeSdlMixerAudioBackend();
  if (!backend) GTEST_SKIP() << "SDL audio cannot start here";
  AudioClipRef loop = AudioClipLibrary::Get("MenuMusic");
  VoiceId a = backend->Play(loop, true, 0.5f, 1.0f);
  VoiceId b = backend->Play(AudioClipLibrary::Get("ButtonClick"), false, 1.0f, 1.0f);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(backend->IsPlaying(a));
  backend->SetGain(a, 0.1f);
  backend->Stop(a);
  backend->Update(0.0);
  EXPECT_FALSE(backend->IsPlaying(a));
  EXPECT_EQ(backend->Play(nullptr, false, 1.0f, 1.0f), 0u);
}

TEST(AudioSdlMixerTest, DeviceThatCannotOpenIsSaidOnceAndRefusesEveryVoice) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::SetEcho(false);
  Log::Clear();
  {
    auto backend = MakeSdlMixerAudioBackend();
    ASSERT_NE(backend, nullptr);
    AudioClipRef click = AudioClipLibrary::Get("ButtonClick");
    EXPECT_EQ(backend->Play(click, false, 1.0f, 1.0f), 0u);
    EXPECT_EQ(backend->Play(click, true, 1.0f, 1.0f), 0u);
    EXPECT_FALSE(backend->IsPlaying(1));
    backend->Update(0.0);
  }
  std::vector<LogLine> lines = Log::Lines();
  auto said = std::count_if(lines.begin(), lines.end(), [](const LogLine& l) {
    return l.level == LogLevel::Error && l.text.find("without sound") != std::string::npos;
  });
  EXPECT_EQ(said, 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace hl
