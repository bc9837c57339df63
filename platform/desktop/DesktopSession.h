// One play session on the desktop: a world driven by the game's hooks, the
// window, the renderer, the UI painter, desktop input and the SDL2_mixer
// audio backend, and the frame loop that steps the world with the display's
// frame times. The world is booted exactly as the scenario runner boots it,
// so the front end shows the same game that headless runs check.
#pragma once

#include <memory>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/desktop/DesktopWindow.h"
#include "platform/image/RenderBitmap.h"
#include "platform/runner/ScenarioRunner.h"

namespace hl {

struct DesktopEvent;

struct DesktopSessionOptions {
  int width = 1280;
  int height = 720;
  int frames = 0;           // stop after this many frames; 0: until closed
  std::string screenshot;   // PNG of the last frame, when set
  bool vsync = true;
  bool audio = true;
  bool overlay = false;     // frame-time overlay shown from the start
  bool fixedStep = false;   // step 1/60 s a frame whatever the clock says
  // Every ad network fills every ad, as a player meets them. Off, the
  // networks start empty as in headless runs (counted runs' pictures).
  bool adsFilled = true;
  std::string dataFolder;
  uint64_t seed = 1;
  // Each frame waits until the GPU has drawn it (as an off-screen frame
  // does anyway), so that its time is the whole frame's, and starts once
  // the GPU is idle, so that it is no earlier frame's: for measurements.
  bool finishFrames = false;
  // Fingers press a button within this many pixels around its centre (see
  // DesktopInput::SetMinimumTouchTarget); 0: the drawn box only.
  float minimumTouchTarget = 0;
  // Buttons are drawn at least this many pixels either way (see
  // UiSystem::SetMinimumButtonSize); 0: as the layout has them.
  float minimumButtonSize = 0;
  // Keys that press on-screen buttons (see DesktopInput::BindKey).
  std::map<DesktopKey, std::vector<std::string>> keyButtons;
};

struct DesktopFrameTimes {
  double simulation = 0;  // seconds, world step
  double render = 0;      // seconds, frame build, painting and GL submit
  double prepare = 0;     // seconds, the part of `render` before GL: frame build and painting
  double total = 0;       // seconds, whole frame including the swap
  // seconds before the frame, waiting for the GPU to finish earlier work
  // (measured frames only), and not part of `total`
  double backlog = 0;
};

class DesktopSession {
 public:
  DesktopSession(GameHooks hooks, DesktopSessionOptions options);
  ~DesktopSession();

  // Opens the window, the renderer and the audio; false with error().
  bool Open();
  // Runs a runner line: a `start` line boots the world ("start GamePlay
  // mission 1 dog 1"), later lines drive it ("press PlayButton", "advance
  // 1"); false with error() when the runner refuses it.
  bool Start(const std::string& startLine);
  // One frame: events, a world step of `realDelta`, drawing and the swap.
  // Returns false when the window was closed or the game quit.
  bool Frame(double realDelta);
  // Frames until closed or `frames` are done, with pacing; the exit status.
  int Run();
  // The process ends right after this session, without its exit handlers:
  // the world still goes as usual when the session does, but the window
  // and the GL driver are left to the system (DesktopWindow::LeaveToProcessEnd).
  void LeaveWindowToProcessEnd() { leaveWindow_ = true; }

  RenderBitmap Screenshot() const;
  // The frame-time overlay's size on a picture `height` pixels tall.
  static glm::vec2 OverlaySize(int height);
  World& world();
  const std::string& error() const { return error_; }
  const DesktopFrameTimes& lastFrame() const { return last_; }
  std::string startedScene() const;
  // The window system in use ("x11", "wayland", "offscreen", ...).
  std::string videoDriver() const;

 private:
  void PaintOverlay();
  void RouteAdInput(std::vector<DesktopEvent>& events, int width, int height);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
  DesktopFrameTimes last_;
  bool leaveWindow_ = false;
};

}  // namespace hl
