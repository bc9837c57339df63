// What the web page around the game asks of the running game, in one
// place: the browser's back gesture as the phone's back key, the page going
// to the background and coming back (the game saves and pauses, as a phone
// game does, since a hidden tab may be discarded without another word), and
// a read-only view of the game's state for the page and its tests. Knows no
// browser: PageBridgeWeb.cpp makes the current bridge callable from the
// page's script, and native tests drive it directly.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Json.h"

namespace hl {

class GameObject;
class World;

class PageBridge {
 public:
  // A named piece of the state, read when the state is asked for.
  using Readout = std::function<Json(World&)>;

  explicit PageBridge(World& world);
  ~PageBridge();
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // The back key goes into the world's input journal, so the frame that
  // reads it (the menu's back table, the mission's pause) is a replayable one.
  void Back();
  // Hidden: components hear of the pause, and whatever changed is saved now
  // (a background save still running is waited for); then the flush handler
  // runs, which puts the saved files where the browser keeps them. Shown:
  // components hear of the resume. A repeat of the same state does nothing.
  void SetHidden(bool hidden);
  bool hidden() const { return hidden_; }
  void SetFlushHandler(std::function<void()> flush) { flush_ = std::move(flush); }

  // Readouts add to the built-in ones: the scene, the frame count, hidden,
  // whether the store saves, the time scale, the touch axes, the screen
  // size, the controls a finger can press now (name and box in picture
  // pixels from the top left) and a full-screen ad's close control (null
  // while none shows). A readout that throws reads as null.
  void AddReadout(std::string name, Readout readout);
  Json State() const;
  // The state as one line of JSON (what the page's hook parses).
  std::string StateText() const;

  // Where `object` is drawn: {x, y, w, h} in picture pixels from the top
  // left, or null when it is not drawn.
  static Json ScreenBox(World& world, const GameObject* object);

  // The bridge the page talks to: the last one made that still lives.
  static PageBridge* Current();

 private:
  World& world_;
  bool hidden_ = false;
  std::function<void()> flush_;
  std::vector<std::pair<std::string, Readout>> readouts_;
  PageBridge* previous_ = nullptr;
};

// What the page found out before the game started (web build only,
// PageBridgeWeb.cpp): whether another tab holds the game's store (a Web
// Lock the page could not get), and whether its address asked for the
// in-page autopilot (?autoplay=1).
bool PageStoreHeldElsewhere();
bool PageAutoplayAsked();
// Whether its address asked for frames measured whole (?bench=1: each frame
// waits for the GPU, see DesktopSessionOptions::finishFrames).
bool PageMeasuredFramesAsked();
// An address relative to the page's own ("promo/more_apps.json"), made
// absolute: the origin the player reached the page by.
std::string PageAddress(const std::string& relative);
// How many of the canvas's pixels make one CSS pixel (the device's ratio,
// as capped by the page).
double PageDevicePixelsPerCssPixel();

}  // namespace hl
