// RenderText over SDL2_ttf. Fonts are opened once per size and weight; a
// missing font file is reported once and text is then left out.
#include <SDL2/SDL_ttf.h>

#include <map>
#include <mutex>
#include <utility>

#include "platform/core/Log.h"
#include "platform/image/RenderSdlSurface.h"
#include "platform/render/RenderText.h"

namespace hl {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Fonts {
  bool initTried = false;
  bool ok = false;
  bool reported = false;
  // Keyed by clamped size and boldness, so (16, false) and (16, true) are separate fonts. The map
  // owns the handles: callers of FontFor borrow them, and they dangle after Shutdown.
  std::map<std::pair<int, bool>, TTF_Font*> open;
};

Fonts& State() {
  static Fonts fonts;
  return fonts;
}

TTF_Font* FontFor(int size, bool bold) {
  Fonts& f = State();
  // Initialisation is attempted once; after a failure each call returns null without retrying,
  // until Shutdown clears the flag.
  if (!f.initTried) {
    f.initTried = true;
    f.ok = TTF_WasInit() || TTF_Init() == 0;
    if (!f.ok) Log::Error(std::string("RenderText: font engine failed: ") + TTF_GetError());
  }
  if (!f.ok) return nullptr;
  auto key = std::make_pair(size, bold);
  if (auto it = f.open.find(key); it != f.open.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(bold ? kBold : kRegular, size);
  if (!font && !f.reported) {
    f.reported = true;
    Log::Error(std::string("RenderText: cannot open font ") + (bold ? kBold : kRegular) + ": " + TTF_GetError());
  }
  // Only successes are stored, so a failed open is tried again on the next call, but logged just
  // the first time.
  if (font) f.open[key] = font;
  return font;
}

}  // namespace

// Really opens the regular face at 16, which then stays in the map; the bold file is not checked.
bool RenderText::Available() { return FontFor(16, false) != nullptr; }

RenderBitmap RenderText::Rasterize(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, int align) {
  RenderBitmap out;
  if (utf8.empty()) return out;
  // Clamping before the lookup bounds the sizes kept open: 2 becomes 4 and 300 becomes 256.
  int size = pixelSize < 4 ? 4 : (pixelSize > 256 ? 256 : pixelSize);
  TTF_Font* font = FontFor(size, bold);
  if (!font) return out;
  SDL_Color white{255, 255, 255, 255};
  // Alignment is stored in the shared font, so it is set before every render.
  TTF_SetFontWrappedAlign(font, align < 0 ? TTF_WRAPPED_ALIGN_LEFT : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                                              : TTF_WRAPPED_ALIGN_CENTER);
  return TakeSdlSurface(
      TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0)));
}

void RenderText::Shutdown() {
  Fonts& f = State();
  // Fonts must be closed while the library is still initialised, hence before TTF_Quit.
  for (auto& [key, font] : f.open) TTF_CloseFont(font);
  f.open.clear();
  if (f.ok && TTF_WasInit()) TTF_Quit();
  f.ok = false;
  f.initTried = false;
}

}  // namespace hl
