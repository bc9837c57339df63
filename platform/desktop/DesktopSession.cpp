// The desktop frame loop. A frame: window events become journaled input,
// the world steps, the scene and the UI are turned into a RenderFrame and
// drawn, and the buffers swap. Without vsync the loop sleeps to the
// display's rate; runs of a fixed frame count render as fast as they can.
#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/SystemLinkOpener.h"
#include "platform/notify/NotificationCenter.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <sstream>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/DesktopPreviewScene.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderFrameBuilder.h"
#include "platform/image/RenderImageFile.h"
#include "platform/render/RenderText.h"
#include "platform/ads/AdServer.h"
#include "platform/render/RenderAdOverlay.h"
#include "platform/render/RenderUiPainter.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

namespace hl {
namespace {

constexpr double kMaxFrameDelta = 0.1;  // a stall is not replayed as a jump
constexpr int kPreviewBuildIndex = 1000;

// The animation controller that drives an object's look: its own or its
// nearest parent's (models often sit on a child of the animated object).
bool AnimatorBool(const GameObject& object, std::string_view parameter) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (const Animator* a = o->GetComponent<Animator>()) return a->GetBool(parameter);
  return false;
}

// The scene's own joystick pad, if its HUD shows one.
double Median(std::deque<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

namespace {
// Taken while the program's statics are set up, before main: the launch as
// near as the program can see it.
const double g_launched = DesktopWindow::NowSeconds();
}  // namespace

struct DesktopSession::Impl {
  GameHooks hooks;
  DesktopSessionOptions options;
  std::unique_ptr<ScenarioRunner> runner;
  DesktopWindow window;
  std::unique_ptr<GlRenderer> renderer = std::make_unique<GlRenderer>();
  RenderFrameBuilder builder;
  RenderUiPainter painter;
  DesktopInput input;
  RenderFrame frame;
  std::deque<double> totals;
  int framesDone = 0;
  bool offscreen = false;  // the surface is never shown
  GameObject* padObject = nullptr;       // the HUD's "Joystick", if any
  uint64_t padLookupVersion = ~uint64_t{0};  // World::objectsVersion() it was found at
  std::optional<UiBox> overlayPlace;  // where the frame times were drawn last
};

DesktopSession::DesktopSession(GameHooks hooks, DesktopSessionOptions options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.options = std::move(options);
  // The front end's preview scene is available besides the game's own.
  auto install = hooks.install;
  bool adsFilled = m.options.adsFilled;
  hooks.install = [install, adsFilled](World& w) {
    if (install) install(w);
    if (!w.scenes().Has("ModelPreview")) RegisterDesktopPreviewScene(w.scenes(), kPreviewBuildIndex);
    // A player on the desktop sees ads from every network.
    if (adsFilled) AdServer::Of(w).FillEverything();
  };
  m.hooks = hooks;
  for (const auto& [key, names] : m.options.keyButtons) m.input.BindKey(key, names);
  m.input.SetMinimumTouchTarget(m.options.minimumTouchTarget);
  ScenarioRunner::Options ro;
  ro.dataFolder = m.options.dataFolder;
  ro.seed = m.options.seed;
  ro.headless = m.options.fixedStep;
  m.runner = std::make_unique<ScenarioRunner>(m.hooks, ro);
  m.builder.SetParameterSource(AnimatorBool);
}

DesktopSession::~DesktopSession() {
  impl_->runner.reset();    // the world (and its audio) goes first,
  impl_->renderer.reset();  // then the GL objects, while their context lives,
  if (leaveWindow_)
    impl_->window.LeaveToProcessEnd();
  else
    impl_->window.Close();  // then the window
  RenderText::Shutdown();
}

World& DesktopSession::world() { return impl_->runner->world(); }

std::string DesktopSession::videoDriver() const { return impl_->window.videoDriver(); }

std::string DesktopSession::startedScene() const { return impl_->runner->world().scenes().activeSceneName(); }

bool DesktopSession::Open() {
  Impl& m = *impl_;
  DesktopWindowOptions wo;
  wo.width = m.options.width;
  wo.height = m.options.height;
  wo.vsync = m.options.vsync;
  wo.offscreenFallback = m.options.frames > 0;
  if (!m.window.Open(wo)) {
    error_ = m.window.error();
    return false;
  }
  m.offscreen = m.window.videoDriver() == "offscreen";
  if (!m.renderer->Init()) {
    error_ = "the renderer could not start on " + GlRenderer::DriverName();
    return false;
  }
  if (m.options.audio) {
    DesktopWindow::PrepareAudioDriver();
    if (auto backend = MakeSdlMixerAudioBackend()) AudioSystem::Of(world()).SetBackend(std::move(backend));
  }
  if (!m.options.fixedStep) {
    world().app().SetLinkOpener(MakeSystemLinkOpener());
    NotificationCenter::Of(world()).SetDisplay(MakeDesktopNotificationDisplay(world().app().productName()));
  }
  return true;
}

bool DesktopSession::Start(const std::string& startLine) {
  std::ostringstream out;
  try {
    impl_->runner->RunLine(startLine, 0, out);
  } catch (const ScenarioError& e) {
    error_ = e.message;
    return false;
  }
  return true;
}

bool DesktopSession::Frame(double realDelta) {
  Impl& m = *impl_;
  World& w = world();
  // A measured frame starts with the GPU idle: what it still has to do for
  // the last one (a browser composites it for its page) is not this frame's.
  double tb = DesktopWindow::NowSeconds();
  if (m.options.finishFrames) m.renderer->Finish();
  double t0 = DesktopWindow::NowSeconds();
  // The layout's landscape area of the window; the rest stays black.
  const ScreenViewport area = ScreenFit::Fit(m.window.width(), m.window.height());
  const int width = area.width, height = area.height;
  UiSystem::Of(w).SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  UiSystem::Of(w).SetMinimumButtonSize(m.options.minimumButtonSize);
  // The stick is offered while something steers by the touch axes, and,
  // when the HUD has its own pad, only while that pad is on screen.
  std::optional<RenderRect> pad = DesktopInput::ReachablePad(w, static_cast<float>(height));
  // Looked up by name only when objects came or went since the last frame.
  if (m.padLookupVersion != w.objectsVersion()) {
    m.padObject = w.FindObject("Joystick");
    m.padLookupVersion = w.objectsVersion();
  }
  GameObject* padObject = m.padObject;
  bool hudHasPad = padObject && RenderUiPainter::IsJoystickPad(*padObject);
  m.input.SetJoystickShown(w.FindObjectOfType<CharacterController>() != nullptr && (pad || !hudHasPad));
  m.input.SetJoystickArea(pad);
  std::vector<DesktopEvent> events = m.window.PollEvents();
  DesktopInput::ToPictureArea(events, area);
  RouteAdInput(events, width, height);
  bool keepOpen = m.input.Apply(w, events, width, height);
  m.window.SetScreenSaverAllowed(w.app().sleepTimeout() != Application::kNeverSleep);

  w.Step(std::clamp(realDelta, 0.0, kMaxFrameDelta));
  double t1 = DesktopWindow::NowSeconds();

  m.builder.Build(w, width, height, m.frame);
  m.frame.originX = area.x;
  m.frame.originY = area.y;
  m.frame.windowWidth = std::max(1, m.window.width());
  m.frame.windowHeight = std::max(1, m.window.height());
  m.painter.Paint(w, m.input.pressedButton(w), m.frame);
  m.input.PaintJoystick(m.frame);
  RenderAdOverlay::Paint(w, m.frame);
  if (m.input.overlayVisible() != m.options.overlay) PaintOverlay();
  double tp = DesktopWindow::NowSeconds();
  m.renderer->Draw(m.frame);
  double t2 = DesktopWindow::NowSeconds();
  ++m.framesDone;
  // The last frame: the counted one, or the one drawn as the window closes.
  bool last = (m.options.frames > 0 && m.framesDone >= m.options.frames) || !keepOpen || w.app().quitRequested();
  if (last && !m.options.screenshot.empty()) {
    if (!RenderImageFile::SavePng(m.options.screenshot, Screenshot())) error_ = "cannot save " + m.options.screenshot;
  }
  m.window.SwapBuffers();
  if (m.offscreen || m.options.finishFrames) m.renderer->Finish();
  double t3 = DesktopWindow::NowSeconds();
  if (m.framesDone == 1)
    Log::Info("first frame drawn " + std::to_string(static_cast<int>((t3 - g_launched) * 1000.0)) +
              " ms after launch");
  last_ = {t1 - t0, t2 - t1, tp - t1, t3 - t0, t0 - tb};
  m.totals.push_back(last_.total);
  if (m.totals.size() > 120) m.totals.pop_front();
  return !last;
}

void DesktopSession::RouteAdInput(std::vector<DesktopEvent>& events, int width, int height) {
  World& w = world();
  AdServer* server = w.GetSystem<AdServer>();
  if (!server || !server->showing()) return;
  // A full-screen ad covers the game: its close control (or the back key)
  // is all a finger reaches until it is gone.
  RenderRect close = RenderAdOverlay::CloseControl(width, height, UiSystem::Of(w).minimumButtonSize());
  std::erase_if(events, [&](const DesktopEvent& e) {
    switch (e.kind) {
      case DesktopEvent::Kind::PointerDown:
        if (close.Contains({e.x, e.y})) RenderAdOverlay::PressClose(w);
        return true;
      case DesktopEvent::Kind::KeyDown:
        if (e.key == DesktopKey::Escape && !e.repeat) RenderAdOverlay::PressClose(w);
        return e.key == DesktopKey::Escape;
      case DesktopEvent::Kind::PointerMove: return true;
      default: return false;  // releases still let go of what was held before
    }
  });
}

namespace {
constexpr float kOverlayLineSpacing = 1.3f;
float OverlayFontPixels(int height) { return std::max(RenderUiPainter::kMinFontPixels, height * 0.017f); }
}  // namespace

glm::vec2 DesktopSession::OverlaySize(int height) {
  const float px = OverlayFontPixels(height);
  return {px * 19.0f, px * kOverlayLineSpacing * 5 + 8};
}

void DesktopSession::PaintOverlay() {
  Impl& m = *impl_;
  const GlRenderer::Stats& s = m.renderer->stats();
  double median = Median(m.totals);
  char lines[5][160];
  std::snprintf(lines[0], sizeof lines[0], "frame %.2f ms median, %.0f fps", median * 1000.0,
                median > 0 ? 1.0 / median : 0.0);
  std::snprintf(lines[1], sizeof lines[1], "simulation %.2f  render %.2f ms", last_.simulation * 1000.0,
                last_.render * 1000.0);
  std::snprintf(lines[2], sizeof lines[2], "%d draws, %d instances, %d UI", s.drawCalls, s.instances, s.uiItems);
  std::snprintf(lines[3], sizeof lines[3], "%s%s, scene %s", m.window.videoDriver().c_str(),
                m.window.vsyncActive() ? " vsync" : "", startedScene().c_str());
  std::string driver = GlRenderer::DriverName();
  if (driver.size() > 30) driver = driver.substr(0, 28) + "...";
  std::snprintf(lines[4], sizeof lines[4], "%s", driver.c_str());
  // Small, and in a corner where it covers none of the game's controls.
  const glm::vec2 size = OverlaySize(m.frame.height);
  const float px = OverlayFontPixels(m.frame.height), lineHeight = px * kOverlayLineSpacing;
  UiSystem& ui = UiSystem::Of(world());
  UiBox place = ui.FreeCorner(world(), size, 6.0f, m.overlayPlace ? &*m.overlayPlace : nullptr);
  m.overlayPlace = place;
  // Screen points count from the bottom; the frame's pixels from the top.
  float x = place.min.x, y = static_cast<float>(m.frame.height) - place.max.y;
  m.frame.ui.push_back(RenderUiPainter::Rect({x, y, size.x, size.y}, {0, 0, 0, 0.6f}));
  for (int i = 0; i < 5; ++i)
    m.frame.ui.push_back(RenderUiPainter::Text({x + 6, y + 4 + lineHeight * i, size.x - 10, lineHeight}, lines[i], px,
                                               {0.6f, 1, 0.6f, 1}, -1));
}

int DesktopSession::Run() {
  Impl& m = *impl_;
  int rate = m.window.refreshRate();
  double period = 1.0 / (rate > 0 ? rate : 60);
  double previous = DesktopWindow::NowSeconds();
  double delta = 1.0 / 60.0;
  while (true) {
    double begin = DesktopWindow::NowSeconds();
    if (!Frame(m.options.fixedStep ? 1.0 / 60.0 : delta)) break;
    // Pace to the display's rate. A swap that waits for the display has
    // used up the period already; virtual displays claim vsync but do not
    // wait, so the loop never trusts the claim. A counted run goes as fast
    // as it can.
    if (m.options.frames == 0) DesktopWindow::SleepSeconds(period - (DesktopWindow::NowSeconds() - begin));
    double now = DesktopWindow::NowSeconds();
    delta = now - previous;
    previous = now;
  }
  // Closing the window ends the application as a quit would: components
  // hear of it and the preferences are saved.
  if (!world().app().quitRequested()) world().Quit();
  return error_.empty() ? 0 : 1;
}

RenderBitmap DesktopSession::Screenshot() const {
  return impl_->renderer->ReadPixels(impl_->window.width(), impl_->window.height());
}

}  // namespace hl
