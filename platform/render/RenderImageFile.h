// Picture files: PNG and JPEG in, PNG out.
#pragma once

#include <optional>
#include <string>

#include "platform/render/RenderBitmap.h"

namespace hl {

class RenderImageFile {
 public:
  // Null (and an error line) when the file is missing or not a picture.
  static std::optional<RenderBitmap> Load(const std::string& path);
  static bool SavePng(const std::string& path, const RenderBitmap& bitmap);
};

}  // namespace hl
