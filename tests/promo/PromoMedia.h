// Real media for the promotion tests: a small MP4 clip of coloured frames
// and a PNG picture, made on the spot.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/DataFolder.h"
#include "platform/image/RenderBitmap.h"
#include "platform/image/RenderImageFile.h"
#include "platform/storage/DataFiles.h"
#include "platform/video/VideoDecoder.h"

namespace hl::promotest {

inline RenderBitmap Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  RenderBitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.rgba.resize(static_cast<size_t>(width * height * 4), 255);
  for (size_t i = 0; i < bitmap.rgba.size(); i += 4) {
    bitmap.rgba[i] = r;
    bitmap.rgba[i + 1] = g;
    bitmap.rgba[i + 2] = b;
  }
  return bitmap;
}

// The bytes of a clip of `frames` pictures at `fps`.
inline std::string ClipBytes(const std::string& folder, int frames, int fps = 10, int width = 32, int height = 32) {
  std::string path = DataFiles::Join(folder, "clip-work.mp4");
  std::string error;
  auto encoder = VideoEncoder::Create(path, width, height, fps, error);
  if (!encoder) return "";
  for (int i = 0; i < frames; ++i) encoder->Add(Solid(width, height, static_cast<uint8_t>(i * 8), 90, 200));
  encoder->Finish();
  encoder.reset();
  std::string bytes = DataFiles::Read(path).value_or("");
  DataFiles::Remove(path);
  return bytes;
}

inline std::string PngBytes(const std::string& folder, uint8_t shade) {
  std::string path = DataFiles::Join(folder, "picture-work.png");
  RenderImageFile::SavePng(path, Solid(8, 8, shade, shade, 40));
  std::string bytes = DataFiles::Read(path).value_or("");
  DataFiles::Remove(path);
  return bytes;
}

}  // namespace hl::promotest

namespace hl::promotest {

// Media that pass the cache's checks and still say which they are: a 1 x 1
// PNG carrying `tag` in a text chunk, and a real clip followed by a "free"
// box holding `tag`. Tagged() gives the tag back (or the bytes unchanged
// when they are no such file), so tests can compare cache files by tag.
inline uint32_t Crc32(std::string_view bytes) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

inline std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline std::string PngChunk(const std::string& type, const std::string& data) {
  return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}

inline std::string TaggedPng(const std::string& tag) {
  std::string ihdr = Be32(1) + Be32(1) + std::string("\x08\x06\x00\x00\x00", 5);
  // zlib, one stored block: the filter byte and one RGBA pixel.
  std::string raw("\x00\x30\x60\x90\xff", 5);
  uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) a = (a + ch) % 65521, b = (b + a) % 65521;
  std::string idat = std::string("\x78\x01\x01\x05\x00\xfa\xff", 7) + raw + Be32(b << 16 | a);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("tEXt", "hl" + std::string(1, '\0') + tag) +
         PngChunk("IDAT", idat) + PngChunk("IEND", "");
}

inline std::string TaggedClip(const std::string& tag) {
  static const std::string clip = [] {
    std::string folder = MakeTempFolder("tagged-clip-");
    std::string bytes = ClipBytes(folder, 3);
    RemoveFolder(folder);
    return bytes;
  }();
  std::string body = "hltag:" + tag;
  return clip + Be32(static_cast<uint32_t>(body.size() + 8)) + "free" + body;
}

inline std::string Tagged(const std::string& bytes) {
  if (bytes.rfind("\x89PNG", 0) == 0) {
    auto at = bytes.find(std::string("tEXthl") + '\0');
    if (at != std::string::npos) {
      uint32_t len = static_cast<uint32_t>(static_cast<unsigned char>(bytes[at - 1]));
      return bytes.substr(at + 7, len - 3);
    }
  }
  auto at = bytes.rfind("freehltag:");
  if (at != std::string::npos && bytes.size() > 8 && bytes.substr(4, 4) == "ftyp") return bytes.substr(at + 10);
  return bytes;
}

// Tagged media for a file name by its kind; other names keep the bytes.
inline std::string MediaFor(const std::string& name, const std::string& tag) {
  auto ends = [&](const char* s) {
    std::string e = s;
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  };
  bool media = tag.rfind("\x89PNG", 0) == 0 || (tag.size() > 8 && tag.substr(4, 4) == "ftyp");
  if (media) return tag;  // real media already
  if (ends(".png")) return TaggedPng(tag);
  if (ends(".mp4")) return TaggedClip(tag);
  return tag;
}

}  // namespace hl::promotest
