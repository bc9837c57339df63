// Real media for the promotion tests: a small MP4 clip of coloured frames
// and a PNG picture, made on the spot.
#pragma once

#include <string>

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
