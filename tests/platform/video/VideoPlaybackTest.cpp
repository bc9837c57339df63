// Video decoding and playback on real files: our built-in clip, clips made
// here whose pictures name their own index, and files that are no video.
#include "platform/video/VideoPlayback.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/DataFiles.h"
#include "platform/video/VideoDecoder.h"

namespace hl {
namespace {

const std::string kBuiltInClip = std::string(HOUNDLINE_SOURCE_DIR) + "/assets/promo/builtin/LbwVideo.mp4";
const std::string kBuiltInIcon = std::string(HOUNDLINE_SOURCE_DIR) + "/assets/promo/builtin/LbwIcon.png";
constexpr int kIndexed = 20;  // pictures of the indexed clip, at 10 a second

// Picture i is a flat grey of brightness 10 * i + 20, so a decoded picture
// tells which frame it is despite the lossy coding.
RenderBitmap IndexedPicture(int i, int w = 64, int h = 48) {
  RenderBitmap bm{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 4, 255)};
  for (std::size_t p = 0; p < bm.rgba.size(); p += 4) bm.rgba[p] = bm.rgba[p + 1] = bm.rgba[p + 2] = 10 * i + 20;
  return bm;
}

int IndexOf(const RenderBitmap& bm) {
  if (bm.empty()) return -1;
  const uint8_t* centre = &bm.rgba[(static_cast<std::size_t>(bm.height / 2) * bm.width + bm.width / 2) * 4];
  return static_cast<int>(std::lround((centre[1] - 20) / 10.0));
}

// A clip whose sample entry claims `width` x `height`, as a 16K video's
// does: the size is read from the container before anything is decoded.
std::string ClaimingSize(std::string clip, uint16_t width, uint16_t height) {
  std::size_t at = clip.find("mp4v");
  if (at == std::string::npos) return "";
  at += 4 + 24;  // reserved, data reference, predefined: then width, height
  clip[at] = static_cast<char>(width >> 8);
  clip[at + 1] = static_cast<char>(width);
  clip[at + 2] = static_cast<char>(height >> 8);
  clip[at + 3] = static_cast<char>(height);
  return clip;
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("video-test-");
    indexed_ = folder_ + "/indexed.mp4";
    std::string error;
    auto enc = VideoEncoder::Create(indexed_, 64, 48, 10, error);
    ASSERT_TRUE(enc) << error;
    for (int i = 0; i < kIndexed; ++i) ASSERT_TRUE(enc->Add(IndexedPicture(i)));
    ASSERT_TRUE(enc->Finish()) << enc->error();
  }
  void TearDown() override { RemoveFolder(folder_); }

  VideoPlayback* Player(World& world, const std::string& url) {
    auto* p = world.CreateObject("Player")->AddComponent<VideoPlayback>();
    p->SetUrl(url);
    return p;
  }

  std::string folder_, indexed_;
};

TEST_F(VideoTest, OurBuiltInClipDecodesToItsDeclaredFramesAndSize) {
  std::string error;
  auto d = VideoDecoder::Open(kBuiltInClip, error);
  ASSERT_TRUE(d) << error;
  EXPECT_EQ(d->info().width, 320);
  EXPECT_EQ(d->info().height, 180);
  EXPECT_DOUBLE_EQ(d->info().frameRate, 30.0);
  EXPECT_EQ(d->info().frameCount, 90u);
  int frames = 0;
  RenderBitmap bm;
  while (d->Next(&bm)) {
    ++frames;
    ASSERT_EQ(bm.width, 320);
    ASSERT_EQ(bm.height, 180);
    ASSERT_EQ(bm.rgba.size(), 320u * 180u * 4u);
  }
  EXPECT_EQ(frames, 90);
  EXPECT_GT(bm.DistinctColours(), 100);  // a picture, not a flat fill
  // Rewound, it decodes the same first picture again.
  RenderBitmap first, again;
  ASSERT_TRUE(d->Rewind());
  ASSERT_TRUE(d->Next(&first));
  auto d2 = VideoDecoder::Open(kBuiltInClip, error);
  ASSERT_TRUE(d2->Next(&again));
  EXPECT_EQ(first.rgba, again.rgba);
}

TEST_F(VideoTest, FilesThatAreNoPlayableVideoFailClearly) {
  std::string clip = *DataFiles::Read(indexed_);
  // A RIFF/WAVE file: a container the demuxer knows, with sound only.
  std::string wav = "RIFF";
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string samples(8000, '\0');
  wav += le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2) +
         le16(16) + "data" + le32(samples.size()) + samples;
  struct Case {
    const char* name;
    std::string bytes;  // none: the file is missing
    bool exists;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"missing", "", false, "no such file"},
      {"empty", "", true, "not a video file"},
      {"text", "<html><body>404 Not Found</body></html>", true, "not a video file"},
      {"first half of a clip", clip.substr(0, clip.size() / 2), true, "video file"},
      {"sound only", wav, true, "no video stream"},
      {"a picture", *DataFiles::Read(kBuiltInIcon), true, "not a video"},
      {"a 16384 x 16000 stream", ClaimingSize(clip, 16384, 16000), true,
       "a video of 16384 x 16000 is larger than the limit"},
  };
  // What downloads check before a clip enters the cache refuses the same.
  EXPECT_EQ(VideoDecoder::CheckBytes(clip), "");
  EXPECT_NE(VideoDecoder::CheckBytes(clip.substr(0, clip.size() - 10)).find("cut short"), std::string::npos);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder_ + "/case.mp4";
    DataFiles::Remove(path);
    if (c.exists) ASSERT_TRUE(DataFiles::Write(path, c.bytes));
    std::string error;
    EXPECT_FALSE(VideoDecoder::Open(path, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    if (c.exists) EXPECT_NE(VideoDecoder::CheckBytes(c.bytes), "");

    World world;
    VideoPlayback* p = Player(world, "file://" + path);
    std::vector<std::string> errors;
    int prepared = 0;
    p->OnError([&](VideoPlayback&, const std::string& why) { errors.push_back(why); });
    p->OnPrepared([&](VideoPlayback&) { ++prepared; });
    Log::Clear();
    p->Play();
    EXPECT_TRUE(Log::Contains("VideoPlayback: cannot play file://" + path + ": "));
    EXPECT_TRUE(errors.empty());  // events come in a frame
    world.StepFrames(3);
    EXPECT_EQ(errors, std::vector<std::string>{error});
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(p->isPrepared());
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->frame(), -1);
  }
}

// A player shows pictures no larger than its place: the decoder scales into
// it (aspect kept, never enlarged), so a large clip costs small pictures.
TEST_F(VideoTest, PicturesAreScaledDownToThePlacesSize) {
  World world;
  VideoPlayback* p = Player(world, indexed_);  // 64 x 48
  p->maxWidth = 32;
  p->maxHeight = 32;
  p->Prepare();
  ASSERT_TRUE(p->isPrepared());
  EXPECT_EQ(p->texture()->width(), 32);
  EXPECT_EQ(p->texture()->height(), 24);
  p->Play();
  world.StepFrames(10, 0.1);
  EXPECT_EQ(p->texture()->width(), 32);
  EXPECT_GT(IndexOf(p->texture()->bitmap()), 3);

  VideoPlayback* big = Player(world, indexed_);
  big->maxWidth = 1920;
  big->maxHeight = 1080;
  big->Prepare();
  EXPECT_EQ(big->texture()->width(), 64);  // never enlarged
}

// A clip stored on its side with a display matrix shows upright: stored
// 64 x 32, dark on the left, it stands 32 x 64, dark on top.
TEST_F(VideoTest, TheDisplayMatrixTurnsPicturesUpright) {
  for (int rotation : {90, 180, 270}) {
    SCOPED_TRACE(rotation);
    std::string path = folder_ + "/turned.mp4", error;
    auto enc = VideoEncoder::Create(path, 64, 32, 10, error, 300000, rotation);
    ASSERT_TRUE(enc) << error;
    RenderBitmap stored = IndexedPicture(0, 64, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 32; x < 64; ++x)
        for (int c = 0; c < 3; ++c) stored.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4 + c] = 240;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(enc->Add(stored));
    ASSERT_TRUE(enc->Finish());
    enc.reset();
    World world;
    VideoPlayback* p = Player(world, path);
    p->Prepare();
    ASSERT_TRUE(p->isPrepared()) << p->lastError();
    const RenderBitmap& shown = p->texture()->bitmap();
    const bool sideways = rotation != 180;
    ASSERT_EQ(shown.width, sideways ? 32 : 64);
    ASSERT_EQ(shown.height, sideways ? 64 : 32);
    auto grey = [&](int x, int y) { return shown.rgba[(static_cast<std::size_t>(y) * shown.width + x) * 4 + 1]; };
    // Where the stored left (dark) half ends up.
    int darkX = 0, darkY = 0, brightX = 0, brightY = 0;
    if (rotation == 90) darkX = 16, darkY = 8, brightX = 16, brightY = 56;       // dark on top
    if (rotation == 180) darkX = 56, darkY = 16, brightX = 8, brightY = 16;      // dark on the right
    if (rotation == 270) darkX = 16, darkY = 56, brightX = 16, brightY = 8;      // dark at the bottom
    EXPECT_LT(grey(darkX, darkY), 80);
    EXPECT_GT(grey(brightX, brightY), 200);
  }
}

// A clip of a variable frame rate shows each picture from its own time
// stamp on, not by the average rate.
TEST_F(VideoTest, PicturesAreShownAtTheirTimeStamps) {
  std::string path = folder_ + "/vfr.mp4", error;
  auto enc = VideoEncoder::Create(path, 64, 48, 10, error);
  ASSERT_TRUE(enc) << error;
  const double stamps[] = {0.0, 0.6, 0.7, 0.8};  // 0.9 s in all: 4.4 pictures a second on average
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(enc->Add(IndexedPicture(i), stamps[i]));
  ASSERT_TRUE(enc->Finish());
  enc.reset();
  World world;
  VideoPlayback* p = Player(world, path);
  p->Play();
  world.StepFrames(1, 0.05);  // prepared; playing from the next frame
  std::vector<std::pair<double, int>> seen;
  for (int i = 0; i < 17; ++i) {
    world.StepFrames(1, 0.05);
    seen.push_back({p->time(), IndexOf(p->texture()->bitmap())});
  }
  for (auto [t, index] : seen) {
    int due = 0;
    for (int i = 0; i < 4; ++i)
      if (stamps[i] <= t + 1e-6) due = i;
    EXPECT_EQ(index, due) << "at " << t;
  }
}

// A large stream decodes on a worker; a headless run waits for it, so it
// shows the same pictures in the same frames as decoding in the update.
TEST_F(VideoTest, AWorkerDecodesLargeStreamsAndHeadlessRunsShowTheSamePictures) {
  auto run = [&](int64_t workerPixels) {
    World world;
    VideoPlayback* p = Player(world, indexed_);
    p->workerPixels = workerPixels;
    p->isLooping = true;
    int ended = 0;
    p->OnEndOfClip([&](VideoPlayback&) { ++ended; });
    p->Play();
    std::vector<std::pair<int64_t, int>> seen;
    for (int i = 0; i < 70; ++i) {
      world.StepFrames(1, i % 7 == 0 ? 0.25 : 0.05);  // now and then a long frame drops pictures
      seen.push_back({p->frame(), IndexOf(p->texture()->bitmap())});
    }
    seen.push_back({ended, static_cast<int>(p->framesDropped())});
    return seen;
  };
  auto inline_ = run(INT64_MAX), worker = run(0);
  EXPECT_EQ(worker, inline_);
  EXPECT_GT(inline_.back().first, 0);  // it looped
}

TEST_F(VideoTest, PlaybackFollowsTheWorldsClockAndShowsTheRightPicture) {
  World world;
  VideoPlayback* p = Player(world, indexed_);
  std::vector<uint64_t> preparedAt;
  p->OnPrepared([&](VideoPlayback& v) {
    preparedAt.push_back(world.time().frameCount());
    v.Play();
  });
  world.Step(1.0 / 60);  // frame 1
  p->Prepare();
  EXPECT_TRUE(p->isPrepared());
  EXPECT_EQ(p->frame(), 0);
  EXPECT_EQ(IndexOf(p->texture()->bitmap()), 0);
  EXPECT_EQ(p->frameCount(), static_cast<uint64_t>(kIndexed));
  EXPECT_DOUBLE_EQ(p->length(), 2.0);
  world.Step(1.0 / 60);  // frame 2: prepared, playing from the next frame
  EXPECT_EQ(preparedAt, std::vector<uint64_t>{2});
  EXPECT_TRUE(p->isPlaying());
  EXPECT_DOUBLE_EQ(p->time(), 0.0);
  world.StepFrames(30);  // half a second
  EXPECT_NEAR(p->time(), 0.5, 1e-9);
  EXPECT_EQ(p->frame(), 5);
  EXPECT_EQ(IndexOf(p->texture()->bitmap()), 5);
  EXPECT_EQ(p->framesDropped(), 0u);
  // Long frames: pictures in between are dropped, the pace is kept.
  uint64_t version = p->texture()->version();
  world.Step(0.35);
  EXPECT_EQ(p->frame(), 8);
  EXPECT_EQ(IndexOf(p->texture()->bitmap()), 8);
  EXPECT_EQ(p->framesDropped(), 2u);
  EXPECT_EQ(p->texture()->version(), version + 1);  // one new picture, not three
  // The clip's time stands still while paused.
  p->Pause();
  world.StepFrames(10);
  EXPECT_NEAR(p->time(), 0.85, 1e-9);
}

TEST_F(VideoTest, AClipThatDoesNotLoopEndsOnceOnItsLastPicture) {
  World world;
  VideoPlayback* p = Player(world, indexed_);
  int ended = 0;
  p->OnEndOfClip([&](VideoPlayback&) { ++ended; });
  p->Play();
  world.StepFrames(60 * 3);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->frame(), kIndexed - 1);
  EXPECT_EQ(IndexOf(p->texture()->bitmap()), kIndexed - 1);
  EXPECT_DOUBLE_EQ(p->time(), 2.0);
  p->Play();  // played to its end: again from the start
  world.StepFrames(2);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_LT(p->time(), 0.1);
}

TEST_F(VideoTest, ALoopingClipWrapsAndReportsEachEnd) {
  World world;
  VideoPlayback* p = Player(world, indexed_);
  p->isLooping = true;
  int ended = 0;
  p->OnEndOfClip([&](VideoPlayback&) { ++ended; });
  p->Play();
  world.StepFrames(1);  // prepared, playing from the next frame
  world.StepFrames(60 * 5);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_NEAR(p->time(), 1.0, 1e-6);
  EXPECT_EQ(IndexOf(p->texture()->bitmap()), p->frame());
  EXPECT_EQ(p->frame(), 10);
}

// The home promotion's way to replay: stop and prepare again at the end,
// play when prepared.
TEST_F(VideoTest, StopAndPrepareAtTheEndReplaysWithoutEnd) {
  World world;
  VideoPlayback* p = Player(world, indexed_);
  int ended = 0;
  p->OnEndOfClip([&](VideoPlayback& v) {
    ++ended;
    v.Stop();
    v.Prepare();
  });
  p->OnPrepared([](VideoPlayback& v) { v.Play(); });
  p->Prepare();
  world.StepFrames(60 * 7);
  EXPECT_EQ(ended, 3);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_GE(p->frame(), 0);
}

TEST_F(VideoTest, GameTimeStandsStillAtTimeScaleZeroUnscaledTimeDoesNot) {
  World world;
  VideoPlayback* scaled = Player(world, indexed_);
  VideoPlayback* real = Player(world, indexed_);
  scaled->timeUpdateMode = VideoPlayback::TimeUpdateMode::GameTime;
  scaled->Play();
  real->Play();
  world.time().SetScale(0);
  world.StepFrames(1 + 30);  // prepared, then thirty frames of play
  EXPECT_DOUBLE_EQ(scaled->time(), 0.0);
  EXPECT_NEAR(real->time(), 0.5, 1e-9);
}

TEST_F(VideoTest, ABuiltInClipIsASource) {
  World world;
  auto* p = world.CreateObject("P")->AddComponent<VideoPlayback>();
  p->SetClip(std::make_shared<VideoClip>(VideoClip{"LbwVideo", kBuiltInClip}));
  p->playOnPrepared = true;
  p->Prepare();
  world.StepFrames(32);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->width(), 320);
  EXPECT_EQ(p->texture()->width(), 320);
  EXPECT_EQ(p->frame(), 15);
  EXPECT_EQ(p->SourceName(), "built-in clip \"LbwVideo\"");
}

}  // namespace
}  // namespace hl
