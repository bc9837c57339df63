// `houndline play` end to end with no display: SDL's offscreen driver on
// Mesa's software rasteriser renders the mission scene and saves the last
// frame, which must show a real picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "app/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/image/RenderImageFile.h"
#include "tests/app/RunCommand.h"

namespace hl {
namespace {

namespace fs = std::filesystem;

std::string RunPlay(const std::string& args, int& status, const std::string& env = "") {
  // Mesa unloads its driver at exit, so a sanitizer build would see the
  // driver's own allocations as leaks it cannot even name; leak checking is
  // left to the tests that run in this process.
  std::string cmd = env + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                    std::string(HOUNDLINE_BIN) + " -q play " + args + " 2>&1";
  return test::RunCommand(cmd, status);
}

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("hl-play-" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

// The share of the picture that its most common colour covers.
double LargestColourShare(const RenderBitmap& bm) {
  std::map<uint32_t, int> counts;
  int best = 0;
  for (std::size_t i = 0; i + 3 < bm.rgba.size(); i += 4) {
    uint32_t c = uint32_t(bm.rgba[i]) << 16 | uint32_t(bm.rgba[i + 1]) << 8 | bm.rgba[i + 2];
    best = std::max(best, ++counts[c]);
  }
  return bm.empty() ? 1.0 : double(best) / (double(bm.width) * bm.height);
}

TEST(PlayCommandTest, RendersMissionSceneOffscreenToAPictureThatIsNotBlank) {
  TempDir dir;
  fs::path shot = dir.path / "shot.png";
  int status = 0;
  std::string out =
      RunPlay("--scene GamePlay --mission 1 --dog 1 --frames 20 --width 640 --height 360 --screenshot " + shot.string(), status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("played 20 frames, scene \"GamePlay\""), std::string::npos) << out;
  auto bm = RenderImageFile::Load(shot.string());
  ASSERT_TRUE(bm) << out;
  EXPECT_EQ(bm->width, 640);
  EXPECT_EQ(bm->height, 360);
  EXPECT_GT(bm->DistinctColours(), 64) << out;
  EXPECT_LT(LargestColourShare(*bm), 0.8) << out;
  // The bottom of the intro shot is open ground under the sun: lit, not
  // the dark of a face lit from behind (as when a mirrored view turns
  // which side of a triangle the shader takes for its front).
  double sum = 0;
  int n = 0;
  for (int y = bm->height * 9 / 10; y < bm->height; ++y)
    for (int x = 0; x < bm->width; ++x, ++n)
      for (int k = 0; k < 3; ++k) sum += bm->rgba[(static_cast<std::size_t>(y) * bm->width + x) * 4 + k] / 3.0;
  EXPECT_GT(sum / n, 70.0) << "the ground is lit";
}

// Where instances cost a draw each (SwiftShader), instances come from a
// uniform block and every mesh, boxes to the dog's curved parts, goes out
// as copies in one plain draw; on this rasteriser both ways must give the
// very same picture of a mission frame.
TEST(PlayCommandTest, InstancesDrawnAsCopiesLookAsWhenInstanced) {
  TempDir dir;
  std::map<std::string, RenderBitmap> shots;
  for (const char* copies : {"0", "1"}) {
    fs::path shot = dir.path / (std::string("copies-") + copies + ".png");
    int status = 0;
    std::string out = RunPlay("--scene GamePlay --mission 1 --dog 1 --frames 20 --width 640 --height 360 --screenshot " +
                                  shot.string(), status, std::string("HOUNDLINE_GL_INSTANCE_COPIES=") + copies);
    ASSERT_EQ(status, 0) << out;
    auto bm = RenderImageFile::Load(shot.string());
    ASSERT_TRUE(bm) << out;
    shots[copies] = *bm;
  }
  const RenderBitmap &instanced = shots["0"], &copied = shots["1"];
  ASSERT_EQ(instanced.rgba.size(), copied.rgba.size());
  int worst = 0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < instanced.rgba.size(); ++i) {
    int d = std::abs(int(instanced.rgba[i]) - int(copied.rgba[i]));
    worst = std::max(worst, d);
    differing += d > 1;
  }
  EXPECT_LE(worst, 1) << differing << " channels differ by more than 1/255";
  EXPECT_GT(instanced.DistinctColours(), 64);
}

// The start's first frame is covered by one flat backdrop, which the
// renderer fills without drawing it as a shape: in a window wider than the
// layout it must reach every corner of the picture and none of the black
// bars beside it.
TEST(PlayCommandTest, TheFirstFramesBackdropFillsThePictureButNotItsBars) {
  TempDir dir;
  fs::path shot = dir.path / "first.png";
  int status = 0;
  std::string out = RunPlay("--frames 1 --width 1000 --height 300 --screenshot " + shot.string(), status);
  ASSERT_EQ(status, 0) << out;
  auto bm = RenderImageFile::Load(shot.string());
  ASSERT_TRUE(bm) << out;
  auto at = [&](int x, int y) {
    const uint8_t* p = &bm->rgba[(static_cast<std::size_t>(y) * bm->width + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  };
  int left = 0, right = bm->width - 1;
  while (left < bm->width && at(left, 1) == 0) ++left;
  while (right > 0 && at(right, 1) == 0) --right;
  ASSERT_LT(left, right) << "the picture is all black";
  EXPECT_NEAR(left, 150, 2);  // a 16:9 picture, 533 wide, in the middle
  EXPECT_NEAR(right, 849, 2);
  const uint32_t backdrop = at(left, 0);
  for (auto [x, y] : {std::pair{right, 0}, {left, bm->height - 1}, {right, bm->height - 1}, {left + 5, 150}})
    EXPECT_EQ(at(x, y), backdrop) << x << "," << y;
  for (auto [x, y] : {std::pair{0, 0}, {left - 1, 150}, {right + 1, 150}, {bm->width - 1, bm->height - 1}})
    EXPECT_EQ(at(x, y), 0u) << "bar at " << x << "," << y;
}

TEST(PlayCommandTest, WithoutAChoiceTheGameStartsAtTheStartUpScene) {
  TempDir dir;
  fs::path shot = dir.path / "start.png";
  int status = 0;
  std::string out = RunPlay("--frames 30 --width 640 --height 360 --screenshot " + shot.string(), status);
  ASSERT_EQ(status, 0) << out;
  // A counted run is a first run: the consent panel holds the start.
  EXPECT_NE(out.find("played 30 frames, scene \"StartUp\""), std::string::npos) << out;
  auto bm = RenderImageFile::Load(shot.string());
  ASSERT_TRUE(bm) << out;
  EXPECT_LT(LargestColourShare(*bm), 0.9) << "the panel and its controls show";
}

TEST(PlayCommandTest, RefusedChoicesAreReportedNotReplaced) {
  struct Case {
    const char* args;
    const char* line;
  };
  for (Case c : {Case{"--scene NoSuchScene", "no scene named \"NoSuchScene\""},
                 Case{"--mission 99", "cannot select mission 99"}}) {
    int status = 0;
    std::string out = RunPlay(std::string("--frames 2 ") + c.args, status);
    EXPECT_EQ(status, 2) << c.args;
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
  }
}

// A scene the build registers and --scene's help leaves out is one nobody
// finds.
TEST(PlayCommandTest, SceneHelpNamesEveryRegisteredScene) {
  int status = 0;
  std::string help =
      test::RunCommand("ASAN_OPTIONS=detect_leaks=0 " + std::string(HOUNDLINE_BIN) + " play --help 2>&1", status);
  ASSERT_EQ(status, 0) << help;
  World world;
  InstallGame(world);
  int found = 0;
  for (int index = 0; index < 64; ++index) {
    std::optional<std::string> name = world.scenes().NameAt(index);
    if (!name) continue;
    ++found;
    EXPECT_NE(help.find(*name), std::string::npos) << "--scene's help leaves out \"" << *name << "\"";
  }
  EXPECT_GE(found, 10);
}

}  // namespace
}  // namespace hl
