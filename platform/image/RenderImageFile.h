// Picture files: PNG and JPEG in, PNG out. Decoding works from a file or
// from bytes in memory (a downloaded picture); a file that is missing,
// truncated, not a picture or larger than RenderImageHeader::kMaxSide is an
// error line and no picture. The header is read first, so such a file is
// refused before anything is inflated.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/image/RenderBitmap.h"
#include "platform/image/RenderTexture.h"

namespace hl {

class RenderImageFile {
 public:
  // Null (and an error line) when the file is missing or not a picture.
  static std::optional<RenderBitmap> Load(const std::string& path);
  // Decodes a picture held in memory; null (and an error line naming
  // `what`) when the bytes are not a whole picture. `error` gets the reason.
  static std::optional<RenderBitmap> Decode(std::string_view bytes, const std::string& what = "picture",
                                            std::string* error = nullptr);
  // The same without the error line: callable from any thread.
  static std::optional<RenderBitmap> DecodeQuiet(std::string_view bytes, std::string* error);
  // The same, as a texture for UI images; null on failure.
  static RenderTexturePtr LoadTexture(const std::string& path, std::string* error = nullptr);
  static RenderTexturePtr DecodeTexture(std::string_view bytes, const std::string& what = "picture",
                                        std::string* error = nullptr);
  static bool SavePng(const std::string& path, const RenderBitmap& bitmap);
};

}  // namespace hl
