// Picture files round trip, and a missing picture is an error line.
#include "platform/render/RenderImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

TEST(RenderImageFileTest, PngRoundTripKeepsEveryPixelAndMissingFileIsLogged) {
  std::string dir = MakeTempFolder("hl-image-");
  RenderBitmap bm;
  bm.width = 3;
  bm.height = 2;
  // Two rows of three RGBA pixels, 3 * 2 * 4 = 24 bytes, all opaque and no two alike, hence the
  // six distinct colours expected after loading.
  bm.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 255, 255, 255, 255, 255};
  std::string path = dir + "/pic.png";
  ASSERT_TRUE(RenderImageFile::SavePng(path, bm));
  auto back = RenderImageFile::Load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, bm.rgba);
  EXPECT_EQ(back->DistinctColours(), 6);

  // Emptied first so that a line logged earlier cannot satisfy the check after the failed load.
  Log::Clear();
  EXPECT_FALSE(RenderImageFile::Load(dir + "/none.png"));
  EXPECT_TRUE(Log::Contains("cannot read"));
  // Saving a bitmap with no pixels has to report failure.
  EXPECT_FALSE(RenderImageFile::SavePng(dir + "/empty.png", RenderBitmap{}));
  RemoveFolder(dir);
}

}  // namespace
}  // namespace hl
