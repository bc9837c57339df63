// Backend modules: found and opened on first use, with clear errors for a
// module or entry point that is not there, and the heavy libraries behind
// them mapped only once a backend is used.
#include "platform/core/BackendModule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace
}  // namespace hl
