// The desktop window with its OpenGL 3.3 core context, and the window
// system's events in a neutral form. Works on a real display, under a
// virtual X server and with SDL's offscreen driver (no display at all).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hl {

enum class DesktopKey { Other, W, A, S, D, Up, Down, Left, Right, Escape, F3, Space, Enter, E };

struct DesktopEvent {
  enum class Kind { Quit, Resized, KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Hidden, Shown, FocusLost };
  Kind kind = Kind::Quit;
  DesktopKey key = DesktopKey::Other;
  bool repeat = false;
  // Pointer position in window pixels; finger ids are >= 1, the mouse is 0.
  float x = 0, y = 0;
  long long pointer = 0;
  int width = 0, height = 0;  // Resized
};

struct DesktopWindowOptions {
  std::string title = "Houndline";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // no window shown (renders off screen)
  // When the display cannot be reached, render off screen instead (runs
  // that only want pictures).
  bool offscreenFallback = false;
};

class DesktopWindow {
 public:
  DesktopWindow();
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Opens the window and makes its context current; false (with the reason
  // in error()) when no window or no GL 3.3 context can be had.
  bool Open(const DesktopWindowOptions& options);
  void Close();
  // For a process that ends next without its exit handlers: the window, its
  // context and SDL's video are left to the system, which takes them back
  // as the process ends. Closing would unload the GL driver and run its
  // teardown (about 10 ms on a software rasteriser) for nothing.
  void LeaveToProcessEnd();
  bool open() const;
  const std::string& error() const { return error_; }

  std::vector<DesktopEvent> PollEvents();
  // Whether the display may blank while the game runs (a game that asks
  // never to sleep keeps it on).
  void SetScreenSaverAllowed(bool allowed);
  void SwapBuffers();

  // Drawable size in pixels.
  int width() const;
  int height() const;
  // The display's refresh rate in Hz, 0 when unknown.
  int refreshRate() const;
  // Whether swapping waits for the display (then no extra pacing is needed).
  bool vsyncActive() const;
  std::string videoDriver() const;

  // Whether a real or virtual display is reachable (DISPLAY or
  // WAYLAND_DISPLAY set, or a driver chosen through SDL_VIDEODRIVER).
  static bool DisplayAvailable();
  // Picks the dummy audio driver unless the user chose one and a sound
  // device is present, so a headless machine stays quiet.
  static void PrepareAudioDriver();
  // Monotonic seconds and a sleep, for frame pacing.
  static double NowSeconds();
  static void SleepSeconds(double seconds);

 private:
  bool OpenWith(const DesktopWindowOptions& options);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

}  // namespace hl
