// ISO media (MP4) box checks shared by the video backends.
#include "platform/video/IsoMediaIndex.h"

#include <cstdint>
#include <fstream>

#include "platform/video/VideoDecoder.h"

namespace hl {

std::string IsoMediaIndex::PixelLimitError(int w, int h) {
  return "a video of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than the limit of " +
         std::to_string(VideoDecoder::kMaxPixels) + " pixels";
}

bool IsoMediaIndex::TooLarge(int w, int h) { return static_cast<int64_t>(w) * h > VideoDecoder::kMaxPixels; }

// mp4v and MJPEG entries carry their size only there, so the demuxer's
// probe would decode a picture of an oversized stream before it knew.
std::pair<int, int> IsoMediaIndex::DeclaredSize(std::string_view moov) {
  std::pair<int, int> largest{0, 0};
  for (std::size_t at = moov.find("stsd"); at != std::string_view::npos; at = moov.find("stsd", at + 4)) {
    std::size_t w = at + 44;  // version, count, entry size and type, 6 + 2 + 16 bytes, then width, height
    if (w + 4 > moov.size()) break;
    auto u16 = [&](std::size_t i) {
      return static_cast<int>(static_cast<unsigned char>(moov[i])) << 8 | static_cast<unsigned char>(moov[i + 1]);
    };
    int width = u16(w), height = u16(w + 2);
    if (static_cast<int64_t>(width) * height > static_cast<int64_t>(largest.first) * largest.second)
      largest = {width, height};
  }
  return largest;
}

std::string IsoMediaIndex::IndexOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[16];
  uint64_t at = 0;
  for (int boxes = 0; in && boxes < 64; ++boxes) {
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(head, 8)) break;
    auto byte = [&](int i) { return static_cast<uint64_t>(static_cast<unsigned char>(head[i])); };
    uint64_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    std::string type(head + 4, 4);
    if (boxes == 0 && type != "ftyp") break;
    uint64_t header = 8;
    if (size == 1) {
      if (!in.read(head + 8, 8)) break;
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | byte(i);
      header = 16;
    }
    if (size < header) break;
    if (type == "moov") {
      if (size > (16u << 20)) break;
      std::string moov(static_cast<std::size_t>(size), '\0');
      in.seekg(static_cast<std::streamoff>(at));
      if (!in.read(moov.data(), static_cast<std::streamsize>(size))) break;
      return moov;
    }
    at += size;
  }
  return "";
}

// A file cut short has a box that runs past the end.
std::string IsoMediaIndex::CheckBoxes(std::string_view b) {
  if (b.size() < 8 || b.substr(4, 4) != "ftyp") return "";
  uint64_t at = 0;
  bool index = false;
  while (at < b.size()) {
    if (b.size() - at < 8) return "the MP4 file is cut short";
    auto byte = [&](uint64_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(b[at + i])); };
    uint64_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    std::string_view type = b.substr(at + 4, 4);
    uint64_t header = 8;
    if (size == 1) {
      if (b.size() - at < 16) return "the MP4 file is cut short";
      size = 0;
      for (int i = 8; i < 16; ++i) size = size << 8 | byte(static_cast<uint64_t>(i));
      header = 16;
    } else if (size == 0) {
      size = b.size() - at;  // to the end of the file
    }
    if (size < header) return "a damaged MP4 box";
    if (size > b.size() - at) return "the MP4 file is cut short (a box runs past its end)";
    if (type == "moov") {
      index = true;
      auto [w, h] = DeclaredSize(b.substr(at, size));
      if (TooLarge(w, h)) return PixelLimitError(w, h);
    }
    at += size;
  }
  return index ? "" : "the MP4 file has no index";
}

std::string IsoMediaIndex::SampleEntryType(std::string_view moov) {
  const std::size_t at = moov.find("stsd");
  // version and flags, entry count, then the first entry's size and type
  if (at == std::string_view::npos || at + 20 > moov.size()) return "";
  return std::string(moov.substr(at + 16, 4));
}

}  // namespace hl
