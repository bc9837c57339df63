// The SDL2_mixer backend on SDL's silent "dummy" driver: voices start, are
// tracked and stop, without a sound card.
#include "platform/audio/AudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioClipLibrary.h"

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

}  // namespace
}  // namespace hl
