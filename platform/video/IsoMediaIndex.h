// What a video backend checks in an ISO media (MP4) file before any decoder
// sees it: that its boxes run whole to the last byte and include the index
// ("moov"), and the picture size its sample entries declare, so a stream
// over VideoDecoder::kMaxPixels is refused before a picture of it is
// decoded. Shared by the backends, so every build refuses the same files
// with the same reasons.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace hl {

class IsoMediaIndex {
 public:
  // Empty when `bytes` are whole boxes holding an index, or not an ISO file
  // at all (other containers are the demuxer's to judge); else the reason.
  static std::string CheckBoxes(std::string_view bytes);
  // The index box of the file at `path`, read without the rest (at most
  // 16 MiB); empty for other files.
  static std::string IndexOf(const std::string& path);
  // The largest picture size the index's sample entries declare; 0 x 0
  // when there is none.
  static std::pair<int, int> DeclaredSize(std::string_view moov);
  // The first sample entry's type ("mp4v", "avc1", ...); empty when none.
  static std::string SampleEntryType(std::string_view moov);
  // For a whole file whose video is H.264: what the desktop's decoder would
  // say of its first picture, found from the file's structure alone (for a
  // backend that cannot decode where it checks): its set-up record must be
  // there, and a sample whose units are whole must bring a key picture
  // before nine broken samples do. Empty when so, and for other codecs.
  static std::string CheckFirstPicture(std::string_view bytes);

  static bool TooLarge(int width, int height);
  static std::string PixelLimitError(int width, int height);
};

}  // namespace hl
