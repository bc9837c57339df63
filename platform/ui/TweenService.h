// Tweens of scene objects' transforms, advanced by the world's frame loop
// (phase 6 of FrameOrder.h). A tween captures its start value when it is
// made and first moves in the next frame's tween step. Tweens run on the
// scaled clock unless set to real time, keep running while their object is
// inactive, and vanish silently when their object is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/WorldSystem.h"
#include "platform/ui/TweenEase.h"

namespace hl {

class TweenService;

// A handle to one tween; setters chain and do nothing once it has ended.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Values are rounded to whole units at every step.
  Tween& SetSnapping(bool snap = true);
  // Runs on the unscaled clock, so it moves while the time scale is 0.
  Tween& SetRealTime(bool real = true);
  // Plays `loops` times (restarting from the start value); -1 loops endlessly.
  Tween& SetLoops(int loops);
  Tween& SetDelay(float seconds);
  Tween& OnComplete(std::function<void()> action);

  bool IsActive() const;
  // Ends the tween; with `complete` it jumps to its end state and runs its
  // completion action first.
  void Kill(bool complete = false);
  uint64_t id() const { return id_; }

 private:
  friend class TweenService;
  Tween(TweenService* service, uint64_t id) : service_(service), id_(id) {}
  TweenService* service_ = nullptr;
  uint64_t id_ = 0;
};

class TweenService : public WorldSystem {
 public:
  // The world's tween service, added on first use.
  static TweenService& Of(World& world);
  explicit TweenService(World& world);
  ~TweenService() override;

  Tween ScaleTo(GameObject& target, glm::vec3 to, float duration);
  Tween MoveLocalX(GameObject& target, float to, float duration);
  Tween MoveLocalY(GameObject& target, float to, float duration);
  // Shakes the scale about its value at the start: `vibrato` moves per
  // second of random direction (up to `randomness` degrees off the last),
  // each up to `strength`, shrinking to nothing when `fadeOut`. Each loop
  // ends back on the start scale.
  Tween ShakeScale(GameObject& target, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                   bool fadeOut = true);

  // Ends the tweens of one object, or all tweens; with `complete` each
  // jumps to its end state (an endless or looping tween to the end of its
  // last loop) and runs its completion action. Tweens that those actions
  // start stay. Returns how many ended.
  int Kill(GameObject& target, bool complete = false);
  int KillAll(bool complete = false);

  // Tweens in flight (waiting on a delay included).
  int ActiveCount() const;

  void OnFrame(World& world) override;

 struct Item;

 private:
  friend class Tween;
  Item* Find(uint64_t id);
  Tween Add(std::unique_ptr<Item> item);
  void Apply(Item& item, float fraction);
  void Finish(std::vector<std::unique_ptr<Item>>& ended, bool complete);
  bool KillOne(uint64_t id, bool complete);

  World& world_;
  Random random_;  // shakes draw here, so they leave the game's draws alone
  std::vector<std::unique_ptr<Item>> items_;
  uint64_t nextId_ = 1;
};

}  // namespace hl
