// ISO media (MP4) box checks shared by the video backends.
#include "platform/video/IsoMediaIndex.h"

#include <cstdint>
#include <fstream>
#include <vector>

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

namespace {

uint64_t Be(std::string_view b, std::size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The body of the first child box of `type` within `b` (the body of its
// parent); empty when there is none or it does not fit.
std::string_view Child(std::string_view b, std::string_view type) {
  for (std::size_t at = 0; b.size() - at >= 8;) {
    uint64_t size = Be(b, at, 4), header = 8;
    if (size == 1) {
      if (b.size() - at < 16) break;
      size = Be(b, at + 8, 8);
      header = 16;
    }
    if (size < header || size > b.size() - at) break;
    if (b.substr(at + 4, 4) == type) return b.substr(at + header, size - header);
    at += size;
  }
  return {};
}

// The sample table of the file's first H.264 track; empty when none.
std::string_view AvcSampleTable(std::string_view moov) {
  for (std::size_t at = 0; moov.size() - at >= 8;) {
    std::string_view rest = moov.substr(at);
    std::string_view trak = Child(rest, "trak");
    if (trak.empty()) break;
    std::string_view stbl = Child(Child(Child(trak, "mdia"), "minf"), "stbl");
    std::string_view stsd = Child(stbl, "stsd");
    if (stsd.size() >= 16 && (stsd.substr(12, 4) == "avc1" || stsd.substr(12, 4) == "avc3")) return stbl;
    at = static_cast<std::size_t>(trak.data() + trak.size() - moov.data());
  }
  return {};
}

// The libav decoder's outcomes, in the desktop backend's words.
constexpr const char* kUnreadable = "unreadable video file (Invalid data found when processing input)";
constexpr const char* kDamaged = "damaged video data (Invalid data found when processing input)";
constexpr const char* kNoPicture = "no picture could be decoded";

}  // namespace

std::string IsoMediaIndex::CheckFirstPicture(std::string_view b) {
  std::string_view stbl = AvcSampleTable(Child(b, "moov"));
  if (stbl.empty()) return "";
  // The decoder's set-up record (avcC) sits in the sample entry, past its
  // 78 bytes of fixed fields.
  std::string_view stsd = Child(stbl, "stsd");
  std::string_view entry = stsd.substr(8);
  std::size_t entrySize = entry.size() >= 4 ? Be(entry, 0, 4) : 0;
  if (entrySize < 86 || entrySize > entry.size()) return kUnreadable;
  std::string_view avcC = Child(entry.substr(86, entrySize - 86), "avcC");
  if (avcC.size() < 7 || avcC[0] != 1) return kUnreadable;
  const int lengthSize = (static_cast<unsigned char>(avcC[4]) & 3) + 1;

  std::string_view stsz = Child(stbl, "stsz"), stsc = Child(stbl, "stsc");
  std::string_view stco = Child(stbl, "stco"), co64 = Child(stbl, "co64");
  const int offsetBytes = stco.empty() ? 8 : 4;
  std::string_view chunks = stco.empty() ? co64 : stco;
  if (stsz.size() < 12 || stsc.size() < 8 || chunks.size() < 8) return kNoPicture;
  const uint64_t fixedSize = Be(stsz, 4, 4), samples = Be(stsz, 8, 4);
  const uint64_t chunkCount = std::min<uint64_t>(Be(chunks, 4, 4), (chunks.size() - 8) / offsetBytes);
  const uint64_t runs = std::min<uint64_t>(Be(stsc, 4, 4), (stsc.size() - 8) / 12);
  // Samples in decoding order, as the demuxer hands them over: a broken one
  // is skipped and counted, and the ninth ends the clip; a sample past the
  // end of the file ends the stream.
  int broken = 0;
  uint64_t sample = 0;
  for (uint64_t chunk = 0, run = 0; chunk < chunkCount && sample < samples && sample < 4096; ++chunk) {
    while (run + 1 < runs && Be(stsc, 8 + (run + 1) * 12, 4) <= chunk + 1) ++run;
    const uint64_t perChunk = runs ? Be(stsc, 8 + run * 12 + 4, 4) : 0;
    uint64_t at = Be(chunks, 8 + chunk * offsetBytes, offsetBytes);
    for (uint64_t i = 0; i < perChunk && sample < samples; ++i, ++sample) {
      uint64_t size = fixedSize;
      if (size == 0) {
        if (12 + sample * 4 + 4 > stsz.size()) return kNoPicture;
        size = Be(stsz, 12 + sample * 4, 4);
      }
      if (at > b.size() || size > b.size() - at) return kNoPicture;
      std::string_view units = b.substr(at, size);
      at += size;
      bool whole = !units.empty(), key = false;
      for (std::size_t u = 0; whole && u < units.size();) {
        if (units.size() - u < static_cast<std::size_t>(lengthSize) + 1) {
          whole = false;
          break;
        }
        const uint64_t length = Be(units, u, lengthSize);
        u += lengthSize;
        if (length == 0 || length > units.size() - u) {
          whole = false;
          break;
        }
        if ((static_cast<unsigned char>(units[u]) & 0x1f) == 5) key = true;
        u += length;
      }
      if (!whole && ++broken > 8) return kDamaged;
      if (whole && key) return "";
    }
  }
  return sample >= 4096 ? "" : kNoPicture;
}

}  // namespace hl
