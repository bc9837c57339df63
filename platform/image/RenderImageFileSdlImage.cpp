// RenderImageFile over SDL: files read through SDL, pictures decoded and
// written by the image codec (RenderImageCodec.h, over SDL2_image), which
// is opened only once a picture is decoded or saved.
#include <SDL2/SDL.h>

#include "platform/core/Log.h"
#include "platform/image/RenderImageCodec.h"
#include "platform/image/RenderImageFile.h"
#include "platform/image/RenderImageHeader.h"

namespace hl {

namespace {

// The whole file, or null with an error line.
std::optional<std::string> ReadAll(const std::string& path, std::string* error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    std::string why = SDL_GetError();
    Log::Error("RenderImageFile: cannot read " + path + ": " + why);
    if (error) *error = why;
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  // SDL_RWread gives 0 at the end and on an error alike, so a broken read yields the bytes got so
  // far; the header check later refuses a picture without its end marker.
  for (size_t n; (n = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0;) bytes.append(buffer, n);
  SDL_RWclose(rw);
  return bytes;
}

}  // namespace

std::optional<RenderBitmap> RenderImageFile::Load(const std::string& path) {
  // ReadAll has logged the reason already, so a failure here adds no second error line.
  std::optional<std::string> bytes = ReadAll(path, nullptr);
  if (!bytes) return std::nullopt;
  return Decode(*bytes, path);
}

std::optional<RenderBitmap> RenderImageFile::DecodeQuiet(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<RenderBitmap> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no data");
  // The header first: a picture too large, cut short or of another kind is
  // never inflated.
  if (std::string why = RenderImageHeader::Check(bytes); !why.empty()) return fail(why);
  // Shared by the two steps below: it gets the reason when the codec cannot be opened, and after
  // that the decoder's own.
  std::string why;
  const RenderImageCodecFunctions* codec = RenderImageCodec(why);
  if (!codec) return fail("no picture codec: " + why);
  RenderBitmap out;
  if (!codec->decode(bytes.data(), bytes.size(), out, why)) return fail(why);
  return out;
}

std::optional<RenderBitmap> RenderImageFile::Decode(std::string_view bytes, const std::string& what,
                                                    std::string* error) {
  // A local reason, so that the log line has it even when the caller passes no `error`.
  std::string why;
  auto out = DecodeQuiet(bytes, &why);
  if (!out) {
    // Logged before the reason is moved out to the caller.
    Log::Error("RenderImageFile: cannot decode " + what + ": " + why);
    if (error) *error = std::move(why);
  }
  return out;
}

RenderTexturePtr RenderImageFile::LoadTexture(const std::string& path, std::string* error) {
  // `error` goes to both steps: ReadAll fills it when the file cannot be read, DecodeTexture when
  // the bytes are no picture. Each logs its own failure, so there is one line either way.
  std::optional<std::string> bytes = ReadAll(path, error);
  if (!bytes) return nullptr;
  return DecodeTexture(*bytes, path, error);
}

RenderTexturePtr RenderImageFile::DecodeTexture(std::string_view bytes, const std::string& what, std::string* error) {
  auto bm = Decode(bytes, what, error);
  // The pixels are moved into the texture, not copied.
  return bm ? std::make_shared<RenderTexture>(std::move(*bm)) : nullptr;
}

bool RenderImageFile::SavePng(const std::string& path, const RenderBitmap& bitmap) {
  // The codec reads height rows of width * 4 bytes straight from the buffer, so a shorter one must
  // stop here; 2 x 2 needs 16 bytes. The cast comes first so that the product is not worked out in
  // int.
  if (bitmap.empty() || bitmap.rgba.size() < static_cast<std::size_t>(bitmap.width) * bitmap.height * 4) {
    Log::Error("RenderImageFile: nothing to save to " + path);
    return false;
  }
  std::string why;
  const RenderImageCodecFunctions* codec = RenderImageCodec(why);
  if (!codec) why = "no picture codec: " + why;
  // Without a codec, or when writing fails, control falls through to the one error line, and `why`
  // holds the reason in both cases.
  if (codec && codec->savePng(path.c_str(), bitmap, why)) return true;
  Log::Error("RenderImageFile: cannot write " + path + ": " + why);
  return false;
}

}  // namespace hl
