// What a picture file says about itself before anything is decoded: its
// format and size from the PNG header chunk or the JPEG frame header, and
// whether the bytes run to the format's end marker. A hostile or broken file
// (a header claiming 20000 x 20000, a page of HTML, a body cut short) is
// refused here with a reason, so it is never inflated.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hl {

struct RenderImageHeader {
  enum class Format { Unknown, Png, Jpeg };
  Format format = Format::Unknown;
  int width = 0;
  int height = 0;

  // The largest picture decoded: wider or taller ones are refused.
  static constexpr int kMaxSide = 4096;

  // Reads the header; `error` says why when the bytes are no PNG or JPEG
  // picture or its header is damaged.
  static RenderImageHeader Read(std::string_view bytes, std::string* error);
  // Empty when the bytes may be decoded: a PNG or JPEG header, a size
  // within kMaxSide, and the format's end marker at the end of the bytes
  // (so a file cut short is refused). Else the reason.
  static std::string Check(std::string_view bytes);
};

}  // namespace hl
