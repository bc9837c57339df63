// Header reading of PNG and JPEG files.
#include "platform/image/RenderImageHeader.h"

#include <cstring>

namespace hl {
namespace {

// Finds a picture's format and size by reading a few big-endian fields, without decoding pixels.
// Read tells PNG from JPEG by the first bytes and hands over to ReadPng or ReadJpeg; Check adds
// the size limit and the search for the end marker. A failure travels as a header whose format is
// Unknown, with the reason in `error`. The number readers do no bounds checks, so their callers
// test the length first.
uint32_t Be32(std::string_view b, std::size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
uint16_t Be16(std::string_view b, std::size_t at) {
  return static_cast<uint16_t>((static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]));
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

RenderImageHeader Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return {};
}

RenderImageHeader ReadPng(std::string_view b, std::string* error) {
  // Signature, then the header chunk: length 13, "IHDR", width, height.
  if (b.size() < 33 || Be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return Fail(error, "damaged PNG header");
  RenderImageHeader h;
  h.format = RenderImageHeader::Format::Png;
  uint32_t w = Be32(b, 16), hgt = Be32(b, 20);
  // Sizes above 0x7fffffff would not fit the int fields.
  if (w == 0 || hgt == 0 || w > 0x7fffffffu || hgt > 0x7fffffffu) return Fail(error, "PNG header with no size");
  h.width = static_cast<int>(w);
  h.height = static_cast<int>(hgt);
  return h;
}

RenderImageHeader ReadJpeg(std::string_view b, std::string* error) {
  // Walk the markers up to the first frame header (SOF0..SOF15 but DHT,
  // JPG and DAC), which holds the size.
  std::size_t at = 2;
  // Four bytes are the marker and its length field, the least that the reads below need.
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return Fail(error, "damaged JPEG markers");
    unsigned char marker = static_cast<unsigned char>(b[at + 1]);
    if (marker == 0xFF) {
      // Moves by one only, since the second 0xFF may be the start of the real marker.
      ++at;  // fill byte
      continue;
    }
    // These markers stand alone, with no length field to skip by.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    uint16_t length = Be16(b, at + 2);
    // The length counts its own two bytes, so a smaller value cannot be right.
    if (length < 2) return Fail(error, "damaged JPEG markers");
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Nine bytes: marker 2, length 2, sample precision 1, height 2, width 2. The length leaves
      // out the marker, hence 7.
      if (at + 9 > b.size() || length < 7) return Fail(error, "damaged JPEG frame header");
      RenderImageHeader h;
      h.format = RenderImageHeader::Format::Jpeg;
      h.height = Be16(b, at + 5);
      h.width = Be16(b, at + 7);
      if (h.width == 0 || h.height == 0) return Fail(error, "JPEG header with no size");
      return h;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // scan data before any frame header
    // A segment at 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
    at += 2 + length;
  }
  return Fail(error, "JPEG without a frame header");
}

}  // namespace

RenderImageHeader RenderImageHeader::Read(std::string_view bytes, std::string* error) {
  if (bytes.empty()) return Fail(error, "no data");
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return ReadPng(bytes, error);
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
      static_cast<unsigned char>(bytes[2]) == 0xFF)
    return ReadJpeg(bytes, error);
  return Fail(error, "not a PNG or JPEG picture");
}

std::string RenderImageHeader::Check(std::string_view bytes) {
  std::string error;
  RenderImageHeader h = Read(bytes, &error);
  // Each failure in Read sets a reason, so the text returned here is not empty, which callers
  // would take for success.
  if (h.format == Format::Unknown) return error;
  if (h.width > kMaxSide || h.height > kMaxSide)
    return "a picture of " + std::to_string(h.width) + " x " + std::to_string(h.height) + " is larger than " +
           std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide);
  if (h.format == Format::Png) {
    // The last chunk is IEND: length 0, "IEND", its fixed check value.
    static constexpr char kEnd[] = "\0\0\0\0IEND\xae\x42\x60\x82";
    // 45 is the 33 bytes of signature and header chunk plus the 12 of the end chunk. The explicit
    // 12 is needed because the text starts with zero bytes.
    if (bytes.size() < 45 || bytes.substr(bytes.size() - 12) != std::string_view(kEnd, 12))
      return "the PNG picture is cut short (no end chunk)";
  } else {
    std::size_t end = bytes.find_last_not_of('\0');  // some writers pad
    // With FF D9 00 00 at the end, `end` is the place of D9. The test for end < 1 keeps end - 1
    // from wrapping.
    if (end == std::string_view::npos || end < 1 || static_cast<unsigned char>(bytes[end]) != 0xD9 ||
        static_cast<unsigned char>(bytes[end - 1]) != 0xFF)
      return "the JPEG picture is cut short (no end marker)";
  }
  return "";
}

}  // namespace hl
