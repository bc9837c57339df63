// DesktopWindow over SDL2. Touch fingers arrive in normalised coordinates
// and are turned into window pixels; mouse events that SDL synthesises
// from touches are dropped so a tap is not seen twice.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/desktop/DesktopWindow.h"
#ifdef __EMSCRIPTEN__
#include "platform/desktop/PageDocument.h"
#endif

namespace hl {

// Owns one SDL window with its GL context and turns SDL's event queue into DesktopEvents measured
// in drawable pixels. Open chooses a window system and makes one attempt through OpenWith, with a
// second one off screen where that is allowed. The handles kept here tell Close what there is to
// release, so a null handle or a false sdlInit means nothing to do. Event polling, sizes and
// swapping check the window first and give empty or zero results, or do nothing, without one.
struct DesktopWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  bool sdlInit = false;
};

DesktopWindow::DesktopWindow() : impl_(std::make_unique<Impl>()) {}
DesktopWindow::~DesktopWindow() { Close(); }

// Looks only at the environment and connects to nothing, so a true result does not promise that a
// window will open. A variable that is set but empty counts as unset.
bool DesktopWindow::DisplayAvailable() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Has to run before SDL's audio is initialised, since SDL reads the variable then;
// DesktopSession::Open calls it just before making the audio backend.
void DesktopWindow::PrepareAudioDriver() {
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  if (chosen && *chosen) return;
#ifdef __EMSCRIPTEN__
  // A page's sound is the browser's WebAudio, whatever its file system holds
  // (it has no /dev/snd, so the test below would silence every page). A
  // program under Node has no WebAudio and falls back to the quiet driver.
  setenv("SDL_AUDIODRIVER", "emscripten,dummy", 1);
#else
  namespace fs = std::filesystem;
  // With an error code, exists() returns false for a path it cannot examine instead of throwing.
  std::error_code ec;
  bool soundCard = fs::exists("/dev/snd", ec);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A sound server's socket in the user's runtime folder is enough on its own, as sound can work
  // through it without a device under /dev/snd.
  bool soundServer = runtime && (fs::exists(fs::path(runtime) / "pulse" / "native", ec) ||
                                 fs::exists(fs::path(runtime) / "pipewire-0", ec));
  // The final 1 overwrites an existing value, which matters when the variable is set but empty:
  // that case passes the check at the top.
  if (!soundCard && !soundServer) setenv("SDL_AUDIODRIVER", "dummy", 1);
#endif
}

double DesktopWindow::NowSeconds() {
  using namespace std::chrono;
  // The steady clock never jumps when the system time is changed, but its starting point is
  // arbitrary, so only differences between two readings mean anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void DesktopWindow::SleepSeconds(double seconds) {
  // A late frame gives a negative wait and returns at once: at 60 Hz a frame of 20 ms leaves 16.7
  // - 20 = -3.3 ms.
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool DesktopWindow::Open(const DesktopWindowOptions& o) {
#ifdef __EMSCRIPTEN__
  // Off screen is no fallback here: a page's one window system is its
  // canvas, and under Node there is none at all.
  if (!PageDocumentAvailable()) {
    error_ = "needs a window: play in the page (make serve-web) or with the desktop build";
    return false;
  }
  return OpenWith(o);
#else
  if (OpenWith(o)) return true;
  // The hint shows what the first attempt ran on. If that was already the offscreen driver, a
  // second attempt would only repeat it.
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!o.offscreenFallback || (hint && std::string(hint) == "offscreen")) return false;
  // OpenWith clears error_ when it starts, so the first reason is saved here and joined with the
  // second if both attempts fail.
  std::string first = error_;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (OpenWith(o)) return true;
  error_ = first + "; off screen: " + error_;
  return false;
#endif
}

// One attempt with the current hints. It closes whatever was open first, so it can be called again
// after a failure or on an open window.
bool DesktopWindow::OpenWith(const DesktopWindowOptions& o) {
  Close();
  error_.clear();
  // Pick the window system from the environment rather than let SDL probe
  // every one and complain about each; no display at all renders off screen.
#ifdef __EMSCRIPTEN__
  // A page has one window system: its canvas.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "emscripten");
#else
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* hinted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // Leaves two choices alone: the user's own variable, and the offscreen hint that Open sets for
  // its second attempt. Without the latter test, a set DISPLAY would send that attempt back to
  // x11.
  if (!(asked && *asked) && !(hinted && std::string(hinted) == "offscreen")) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    // When both variables are set, SDL gets a list and tries Wayland before X11.
    if (wayland && *wayland)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, x && *x ? "wayland,x11" : "wayland");
    else if (x && *x)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
#endif
  // Both translations are turned off, touch to mouse and mouse to touch; otherwise one tap or one
  // click could arrive as two pointers.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("no video: ") + SDL_GetError();
    return false;
  }
  // Set only after a successful start, so that Close quits the subsystems exactly as often as they
  // were started.
  impl_->sdlInit = true;
#ifdef __EMSCRIPTEN__
  // A page's GL is WebGL 2, which SDL offers as OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // GL attributes apply to windows and contexts created afterwards, so all of them are set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // With high DPI allowed, the drawable may have more pixels than the requested width and height,
  // which is why sizes are read back from SDL and mouse positions are scaled.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                   flags);
  if (!impl_->window) {
    // The message is read before Close, whose own SDL calls could replace it.
    error_ = std::string("no window: ") + SDL_GetError();
    Close();
    return false;
  }
  impl_->context = SDL_GL_CreateContext(impl_->window);
  if (!impl_->context) {
    error_ = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent. The flag
  // is true only if vsync was asked for, the driver accepted it and the surface is not off screen.
  impl_->vsync = o.vsync && SDL_GL_SetSwapInterval(1) == 0 && std::string(SDL_GetCurrentVideoDriver()) != "offscreen";
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  return true;
}

// Releases in reverse order of creation: context, window, then SDL's video. Clearing the handles
// makes a repeated call harmless, which OpenWith and the destructor rely on.
void DesktopWindow::Close() {
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  impl_->context = nullptr;
  impl_->window = nullptr;
  if (impl_->sdlInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  impl_->sdlInit = false;
}

// Forgets the handles without destroying anything, so the Close in the destructor finds nothing to
// release. From here on open() is false and PollEvents returns nothing.
void DesktopWindow::LeaveToProcessEnd() {
  impl_->context = nullptr;
  impl_->window = nullptr;
  impl_->sdlInit = false;
}

bool DesktopWindow::open() const { return impl_->window != nullptr; }

namespace {

// Maps by key symbol rather than physical position, so W, A, S and D follow the letters of the
// user's keyboard layout. PollEvents drops whatever ends up as Other.
DesktopKey KeyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_w: return DesktopKey::W;
    case SDLK_a: return DesktopKey::A;
    case SDLK_s: return DesktopKey::S;
    case SDLK_d: return DesktopKey::D;
    case SDLK_e: return DesktopKey::E;
    case SDLK_UP: return DesktopKey::Up;
    case SDLK_DOWN: return DesktopKey::Down;
    case SDLK_LEFT: return DesktopKey::Left;
    case SDLK_RIGHT: return DesktopKey::Right;
    case SDLK_ESCAPE: return DesktopKey::Escape;
    // The system's Back key acts as Escape, so it also closes a full-screen ad in
    // DesktopSession::RouteAdInput.
    case SDLK_AC_BACK: return DesktopKey::Escape;
    case SDLK_F3: return DesktopKey::F3;
    case SDLK_SPACE: return DesktopKey::Space;
    case SDLK_RETURN: return DesktopKey::Enter;
    default: return DesktopKey::Other;
  }
}

}  // namespace

std::vector<DesktopEvent> DesktopWindow::PollEvents() {
  std::vector<DesktopEvent> out;
  if (!impl_->window) return out;
  int w = width(), h = height();
  int ww = 1, wh = 1;
  // The ratio of drawable to window size scales mouse positions: with a 1280 wide window and a
  // 2560 wide drawable, a click at x = 100 is reported at 200. A zero window size falls back to a
  // ratio of 1.
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  // Mouse coordinates are in window units; the drawable may be larger.
  float sx = ww > 0 ? float(w) / float(ww) : 1.0f, sy = wh > 0 ? float(h) / float(wh) : 1.0f;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    DesktopEvent d;
    switch (e.type) {
      case SDL_QUIT:
        d.kind = DesktopEvent::Kind::Quit;
        out.push_back(d);
        break;
      case SDL_WINDOWEVENT:
        // SDL sends this event for every size change, whether the user or the program caused it.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          d.kind = DesktopEvent::Kind::Resized;
          d.width = width();
          d.height = height();
          out.push_back(d);
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                   e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          d.kind = e.window.event == SDL_WINDOWEVENT_MINIMIZED  ? DesktopEvent::Kind::Hidden
                   : e.window.event == SDL_WINDOWEVENT_RESTORED ? DesktopEvent::Kind::Shown
                                                                : DesktopEvent::Kind::FocusLost;
          out.push_back(d);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        d.kind = e.type == SDL_KEYDOWN ? DesktopEvent::Kind::KeyDown : DesktopEvent::Kind::KeyUp;
        d.key = KeyOf(e.key.keysym.sym);
        d.repeat = e.key.repeat != 0;
        if (d.key != DesktopKey::Other) out.push_back(d);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Only the left button counts as a pointer. The pointer field keeps its default of 0,
        // which marks the mouse.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        d.kind = e.type == SDL_MOUSEBUTTONDOWN ? DesktopEvent::Kind::PointerDown : DesktopEvent::Kind::PointerUp;
        d.x = e.button.x * sx;
        d.y = e.button.y * sy;
        out.push_back(d);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        // Moves are reported whether or not a button is held, so the receiver has to keep track of
        // presses itself.
        d.kind = DesktopEvent::Kind::PointerMove;
        d.x = e.motion.x * sx;
        d.y = e.motion.y * sy;
        out.push_back(d);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        d.kind = e.type == SDL_FINGERDOWN ? DesktopEvent::Kind::PointerDown
                 : e.type == SDL_FINGERUP ? DesktopEvent::Kind::PointerUp
                                          : DesktopEvent::Kind::PointerMove;
        // Finger positions run from 0 to 1 across the window, so they are multiplied by the
        // drawable size directly, without the mouse ratio: 0.25 of 2560 is 640.
        d.x = e.tfinger.x * float(w);
        d.y = e.tfinger.y * float(h);
        // SDL's finger ids can start at 0, which is the mouse's id here, so they are moved up by
        // one.
        d.pointer = static_cast<long long>(e.tfinger.fingerId) + 1;
        out.push_back(d);
        break;
      default: break;
    }
  }
  return out;
}

void DesktopWindow::SetScreenSaverAllowed(bool allowed) {
  // DesktopSession calls this every frame; SDL is only told when the setting really changes.
  if (allowed == (SDL_IsScreenSaverEnabled() == SDL_TRUE)) return;
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void DesktopWindow::SwapBuffers() {
  if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

int DesktopWindow::width() const {
  int w = 0, h = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int DesktopWindow::height() const {
  int w = 0, h = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

int DesktopWindow::refreshRate() const {
  if (!impl_->window) return 0;
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(impl_->window);
  // Returns 0 when the display or its mode cannot be read, and SDL itself reports 0 for an
  // unspecified rate. DesktopSession::Run then paces at 60 Hz.
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool DesktopWindow::vsyncActive() const { return impl_->vsync; }

std::string DesktopWindow::videoDriver() const {
  // SDL returns null while its video is not initialised, and a std::string must not be built from
  // null.
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace hl
