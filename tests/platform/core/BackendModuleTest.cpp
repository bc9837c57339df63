// Backend modules: found and opened on first use, with clear errors for a
// module or entry point that is not there, and the heavy libraries behind
// them mapped only once a backend is used.
#include "platform/core/BackendModule.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/image/RenderImageFile.h"
#include "platform/video/VideoDecoder.h"

namespace hl {
namespace {

bool Mapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream all;
  all << maps.rdbuf();
  return all.str().find(library) != std::string::npos;
}

TEST(BackendModuleTest, MissingModuleOrEntryIsAClearError) {
  std::string error;
  EXPECT_EQ(BackendModule::Entry("no-such-backend", "anything", &error), nullptr);
  EXPECT_NE(error.find("the no-such-backend backend cannot be loaded"), std::string::npos) << error;
  error.clear();
  EXPECT_EQ(BackendModule::Entry("video", "no_such_entry", &error), nullptr);
  EXPECT_EQ(error, "the video backend has no entry point no_such_entry");
  error.clear();
  EXPECT_NE(BackendModule::Entry("video", "houndline_video_backend", &error), nullptr) << error;
}

TEST(BackendModuleTest, VideoLibrariesAreMappedOnlyOnceVideoIsUsed) {
  if (Mapped("libhoundline-video")) GTEST_SKIP() << "an earlier test in this process used video";
  EXPECT_FALSE(Mapped("libavcodec"));
  EXPECT_FALSE(Mapped("libcurl"));
  EXPECT_FALSE(Mapped("libhoundline-http"));
  EXPECT_FALSE(Mapped("libnotify"));
  std::string error;
  EXPECT_EQ(VideoDecoder::Open("/nonexistent/clip.mp4", error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(Mapped("libhoundline-video"));
#ifdef HOUNDLINE_OWN_MODULE_LIBS
  // The module carries its own libav: none of the system's codec libraries.
  EXPECT_FALSE(Mapped("libavcodec"));
#else
  EXPECT_TRUE(Mapped("libavcodec"));
#endif
}

// SDL2_image and its format libraries come with the first picture decoded
// or saved; bytes that are not a picture are refused before that.
TEST(BackendModuleTest, PictureLibrariesAreMappedOnlyOncePicturesAreUsed) {
  if (Mapped("libhoundline-image")) GTEST_SKIP() << "an earlier test in this process used pictures";
  EXPECT_FALSE(Mapped("libSDL2_image"));
  std::string error;
  EXPECT_FALSE(RenderImageFile::DecodeQuiet("not a picture at all", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Mapped("libhoundline-image"));
  RenderBitmap bitmap;
  bitmap.width = 2;
  bitmap.height = 1;
  bitmap.rgba = {255, 0, 0, 255, 0, 0, 255, 255};
  const std::string path = ::testing::TempDir() + "module-" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(RenderImageFile::SavePng(path, bitmap));
  EXPECT_TRUE(Mapped("libhoundline-image"));
  EXPECT_TRUE(Mapped("libSDL2_image"));
  auto back = RenderImageFile::Load(path);
  std::remove(path.c_str());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, bitmap.rgba);
}

}  // namespace
}  // namespace hl
