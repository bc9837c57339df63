// Picture files round trip, and a missing picture is an error line.
#include "platform/image/RenderImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

// Checks pictures on both routes: bitmaps saved as PNG and loaded again, and bytes decoded from
// memory into textures. Loading and decoding report failure by an empty result plus a log line,
// and decoding can also fill an error string. The log is shared by the whole process, so the tests
// clear it before a failure whose line they look for.
TEST(RenderImageFileTest, PngRoundTripKeepsEveryPixelAndMissingFileIsLogged) {
  std::string dir = MakeTempFolder("hl-image-");
  RenderBitmap bm;
  bm.width = 3;
  bm.height = 2;
  // Four bytes a pixel, 3 x 2 x 4 = 24 in all. The six colours differ, so swapped rows, columns or
  // channels would show up in the comparison.
  bm.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255, 40, 50, 60, 255, 255, 255, 255, 255};
  std::string path = dir + "/pic.png";
  ASSERT_TRUE(RenderImageFile::SavePng(path, bm));
  auto back = RenderImageFile::Load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, bm.rgba);
  EXPECT_EQ(back->DistinctColours(), 6);

  Log::Clear();
  EXPECT_FALSE(RenderImageFile::Load(dir + "/none.png"));
  EXPECT_TRUE(Log::Contains("cannot read"));
  // A bitmap with no pixels is refused rather than written as an empty picture.
  EXPECT_FALSE(RenderImageFile::SavePng(dir + "/empty.png", RenderBitmap{}));
  RemoveFolder(dir);
}

// Binary mode keeps the bytes exact on every platform. A file that can't be opened gives an empty
// string, which the size check in the test below catches.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Downloaded pictures are decoded from memory into textures; anything that
// is not a whole picture is a clear error and no texture.
TEST(RenderImageFileTest, DecodesPicturesFromMemoryAndRefusesDamagedOnes) {
  const std::string icon = Slurp(std::string(HOUNDLINE_SOURCE_DIR) + "/assets/promo/builtin/LbwIcon.png");
  ASSERT_GT(icon.size(), 100u);
  RenderTexturePtr tex = RenderImageFile::DecodeTexture(icon, "Icon_0.png");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width(), 128);
  EXPECT_EQ(tex->height(), 128);
  EXPECT_EQ(tex->bitmap().rgba[3], 0);  // the rounded corner is clear
  EXPECT_GT(tex->bitmap().DistinctColours(), 50);
  auto fromFile = RenderImageFile::LoadTexture(std::string(HOUNDLINE_SOURCE_DIR) + "/assets/promo/builtin/LbwIcon.png");
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->bitmap().rgba, tex->bitmap().rgba);
  // The same picture decoded twice gives equal pixels but two textures, each with its own id.
  EXPECT_NE(fromFile->id(), tex->id());

  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {Case{"empty", ""}, Case{"an error page", "<html>404 Not Found</html>"},
                        Case{"cut short", icon.substr(0, icon.size() / 2)},
                        Case{"only the signature", icon.substr(0, 8)}}) {
    SCOPED_TRACE(c.name);
    // Every case logs the same line, so one left by the case before would satisfy the check.
    Log::Clear();
    std::string error;
    EXPECT_FALSE(RenderImageFile::DecodeTexture(c.bytes, "Promo_3.png", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Log::Contains("RenderImageFile: cannot decode Promo_3.png: "));
  }
}

}  // namespace
}  // namespace hl
