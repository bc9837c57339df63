// The structural checks of MP4 files shared by the video backends, on an
// H.264 clip (data/h264-clip.mp4: the built-in clip in the page's codec, at
// 64 x 36, 21 pictures with a key picture at 0, 10 and 20, in one chunk).
// The page cannot decode where downloads are checked, so it reads from the
// structure what the desktop's decoder finds: both must give one reason.
#include "platform/video/IsoMediaIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/storage/DataFiles.h"
#include "platform/video/VideoDecoder.h"

namespace hl {
namespace {

const std::string kClip = std::string(HOUNDLINE_SOURCE_DIR) + "/tests/platform/video/data/h264-clip.mp4";

uint32_t Be32(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 | static_cast<unsigned char>(b[at + 3]);
}

void PutBe32(std::string& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Where each sample of the clip's one chunk lies: {offset, size}.
std::vector<std::pair<std::size_t, std::size_t>> Samples(const std::string& clip) {
  const std::size_t stco = clip.find("stco"), stsz = clip.find("stsz");
  std::vector<std::pair<std::size_t, std::size_t>> out;
  if (stco == std::string::npos || stsz == std::string::npos || Be32(clip, stco + 8) != 1) return out;
  std::size_t at = Be32(clip, stco + 12);
  for (uint32_t i = 0, n = Be32(clip, stsz + 12); i < n; ++i) {
    const std::size_t size = Be32(clip, stsz + 16 + 4 * i);
    out.emplace_back(at, size);
    at += size;
  }
  return out;
}

std::string Zeroed(std::string clip, const std::vector<int>& which) {
  auto samples = Samples(clip);
  for (int i : which) clip.replace(samples.at(i).first, samples.at(i).second, samples.at(i).second, '\0');
  return clip;
}

std::string PageCheck(std::string_view bytes) {
  std::string why = IsoMediaIndex::CheckBoxes(bytes);
  return why.empty() ? IsoMediaIndex::CheckFirstPicture(bytes) : why;
}

TEST(IsoMediaIndexTest, BrokenH264ClipsAreRefusedForTheDesktopDecodersReasons) {
  const std::string clip = DataFiles::Read(kClip).value_or("");
  ASSERT_EQ(Samples(clip).size(), 21u);
  std::string noSetUp = clip, offsetPastEnd = clip, huge = clip;
  noSetUp.replace(noSetUp.find("avcC"), 4, "free");
  PutBe32(offsetPastEnd, offsetPastEnd.find("stco") + 12, static_cast<uint32_t>(clip.size() + 1000));
  // The sample entry (not the brand of that name): its width and height.
  const std::size_t entry = huge.find("avc1", huge.find("stsd")) + 4 + 24;
  huge[entry] = 0x40, huge[entry + 1] = 0x00, huge[entry + 2] = 0x3e, huge[entry + 3] = static_cast<char>(0x80);
  std::vector<int> allSamples(21);
  for (int i = 0; i < 21; ++i) allSamples[i] = i;
  std::vector<int> firstNine = {0, 1, 2, 3, 4, 5, 6, 7, 8};

  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;  // empty: it plays
  };
  const std::string damaged = "damaged video data (Invalid data found when processing input)";
  const std::string noPicture = "no picture could be decoded";
  const std::vector<Case> cases = {
      {"the whole clip", clip, ""},
      {"its first picture broken: the next key picture comes", Zeroed(clip, {0}), ""},
      {"eight broken samples before a key picture", Zeroed(clip, {0, 1, 2, 3, 4, 5, 6, 7}), ""},
      {"nine broken samples", Zeroed(clip, firstNine), damaged},
      {"every sample broken", Zeroed(clip, allSamples), damaged},
      {"every key picture broken", Zeroed(clip, {0, 10, 20}), noPicture},
      {"no decoder set-up record", noSetUp, "unreadable video file (Invalid data found when processing input)"},
      {"its samples past the end of the file", offsetPastEnd, noPicture},
      {"cut short", clip.substr(0, clip.size() - 100), "the MP4 file is cut short (a box runs past its end)"},
      {"a 16384 x 16000 stream", huge, IsoMediaIndex::PixelLimitError(16384, 16000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VideoDecoder::CheckBytes(c.bytes), c.reason);
    EXPECT_EQ(PageCheck(c.bytes), c.reason);
  }
}

TEST(IsoMediaIndexTest, AnH264IndexNamesItsCodecAndSize) {
  const std::string clip = DataFiles::Read(kClip).value_or("");
  const std::string moov = clip.substr(clip.find("moov") - 4, Be32(clip, clip.find("moov") - 4));
  EXPECT_EQ(IsoMediaIndex::SampleEntryType(moov), "avc1");
  EXPECT_EQ(IsoMediaIndex::DeclaredSize(moov), std::make_pair(64, 36));
  // Other codecs are their decoder's to judge.
  const std::string part2 = DataFiles::Read(std::string(HOUNDLINE_SOURCE_DIR) + "/assets/promo/builtin/LbwVideo.mp4").value_or("");
  ASSERT_FALSE(part2.empty());
  std::string junk = part2;
  const std::size_t mdat = junk.find("mdat") - 4, body = Be32(junk, mdat) - 8;
  junk.replace(mdat + 8, body, body, '\0');
  ASSERT_NE(VideoDecoder::CheckBytes(junk), "");
  EXPECT_EQ(IsoMediaIndex::CheckFirstPicture(junk), "");
}

}  // namespace
}  // namespace hl
