// Tweens: each frame every tween advances by its clock's delta; ended ones
// leave the list before their completion actions run, so an action that
// starts a new tween (a two-step pulse) sees a consistent count and its new
// tween first moves in the next frame.
#include "platform/ui/TweenService.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/FrameOrder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

// Animates the scale or local position of objects over time. The factory methods capture a start
// value and pass an item to Add, which numbers it and puts it in the service's list; the returned
// handle keeps only the service and the id and searches the list on each call. OnFrame advances
// the items, Apply writes a fraction to the transform, and Finish settles items that have ended or
// been killed with completion. Items leave the list before Finish runs, because completion actions
// may add or kill tweens.
struct TweenService::Item {
  enum class Kind { Scale, LocalX, LocalY, Shake };
  uint64_t id = 0;
  Kind kind = Kind::Scale;
  Ref<GameObject> target;
  // LocalX and LocalY tweens keep their single value in x, whichever axis they move; Scale and
  // Shake use all three components.
  glm::vec3 from{0.0f}, to{0.0f};
  float duration = 0.0f;
  Ease ease = Ease::OutQuad;
  bool snap = false;
  bool real = false;
  int loops = 1;  // -1: endless
  int loopsDone = 0;
  double delayLeft = 0.0;
  double elapsed = 0.0;  // within the current loop
  uint64_t bornFrame = 0;
  std::function<void()> onComplete;
  std::vector<glm::vec3> shake;  // offsets at the end of each shake segment; the last is 0
};

namespace {

using Item = TweenService::Item;

std::unique_ptr<Item> Make(Item::Kind kind, GameObject& target, glm::vec3 from, glm::vec3 to, float duration) {
  auto it = std::make_unique<Item>();
  it->kind = kind;
  it->target = &target;
  it->from = from;
  it->to = to;
  it->duration = duration;
  return it;
}

// Tweens whose object still exists (the others are only waiting to be dropped).
int Live(const std::vector<std::unique_ptr<TweenService::Item>>& items) {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [](const auto& it) { return it->target.Get(); }));
}

}  // namespace

// ------------------------------------------------------------ handle

Tween& Tween::SetEase(Ease ease) {
  if (auto* it = service_ ? service_->Find(id_) : nullptr) it->ease = ease;
  return *this;
}
Tween& Tween::SetSnapping(bool snap) {
  if (auto* it = service_ ? service_->Find(id_) : nullptr) it->snap = snap;
  return *this;
}
Tween& Tween::SetRealTime(bool real) {
  if (auto* it = service_ ? service_->Find(id_) : nullptr) it->real = real;
  return *this;
}
Tween& Tween::SetLoops(int loops) {
  // Any negative count becomes the endless marker -1, and 0 is raised to one play.
  if (auto* it = service_ ? service_->Find(id_) : nullptr) it->loops = loops < 0 ? -1 : std::max(loops, 1);
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  // Replaces whatever delay is left; a negative or NaN delay becomes 0.
  if (auto* it = service_ ? service_->Find(id_) : nullptr) it->delayLeft = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> action) {
  if (auto* it = service_ ? service_->Find(id_) : nullptr) it->onComplete = std::move(action);
  return *this;
}
bool Tween::IsActive() const { return service_ && service_->Find(id_); }
void Tween::Kill(bool complete) {
  if (service_) service_->KillOne(id_, complete);
}

// ------------------------------------------------------------ service

TweenService& TweenService::Of(World& world) {
  if (auto* s = world.GetSystem<TweenService>()) return *s;
  return *world.AddSystem(std::make_unique<TweenService>(world));
}

// The seed derives from the world's, so the same world seed and the same order of shakes give the
// same motion.
TweenService::TweenService(World& world) : world_(world), random_(world.random().seed() ^ 0x7457656e) {}
TweenService::~TweenService() = default;

TweenService::Item* TweenService::Find(uint64_t id) {
  for (auto& it : items_)
    if (it->id == id) return it.get();
  return nullptr;
}

Tween TweenService::Add(std::unique_ptr<Item> item) {
  item->id = nextId_++;
  item->bornFrame = world_.time().frameCount();
  // The negated test also catches NaN, which would otherwise never compare as finished.
  if (!(item->duration >= 0.0f)) {
    Log::Error("tween duration must not be negative; using 0");
    item->duration = 0.0f;
  }
  // Read before the move below, which leaves item null.
  uint64_t id = item->id;
  items_.push_back(std::move(item));
  return Tween(this, id);
}

Tween TweenService::ScaleTo(GameObject& target, glm::vec3 to, float duration) {
  return Add(Make(Item::Kind::Scale, target, target.transform.localScale, to, duration));
}

Tween TweenService::MoveLocalX(GameObject& target, float to, float duration) {
  glm::vec3 from{target.transform.localPosition.x, 0.0f, 0.0f};
  return Add(Make(Item::Kind::LocalX, target, from, {to, 0.0f, 0.0f}, duration));
}

Tween TweenService::MoveLocalY(GameObject& target, float to, float duration) {
  glm::vec3 from{target.transform.localPosition.y, 0.0f, 0.0f};
  return Add(Make(Item::Kind::LocalY, target, from, {to, 0.0f, 0.0f}, duration));
}

Tween TweenService::ShakeScale(GameObject& target, float duration, float strength, int vibrato, float randomness,
                               bool fadeOut) {
  glm::vec3 base = target.transform.localScale;
  auto it = Make(Item::Kind::Shake, target, base, base, duration);
  // Apply does not read the ease for a shake, so SetEase has no effect on its motion.
  it->ease = Ease::Linear;
  // A vibrato of 10 over 0.5 s gives 5 segments. The minimum of 2 leaves room for one real offset
  // and the closing return to zero.
  int segments = std::max(2, static_cast<int>(std::lround(std::max(vibrato, 1) * std::max(duration, 0.0f))));
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  // Each move heads roughly back the way the last came, turned by up to
  // `randomness` degrees, so the shake reads as a wobble, not a drift.
  glm::vec3 dir = glm::normalize(glm::vec3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), 1.0f));
  for (int k = 0; k < segments - 1; ++k) {
    // With 5 segments and fadeOut the four offsets measure 0.8, 0.6, 0.4 and 0.2 of the strength.
    float magnitude = strength * (fadeOut ? static_cast<float>(segments - 1 - k) / static_cast<float>(segments) : 1.0f);
    it->shake.push_back(dir * magnitude);
    glm::vec3 axis{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
    // Normalizing an almost zero axis would spread NaN into this and all later offsets.
    if (glm::length(axis) < 1e-4f) axis = {0.0f, 0.0f, 1.0f};
    float angle = glm::radians(random_.Range(-randomness, randomness));
    dir = glm::angleAxis(angle, glm::normalize(axis)) * -dir;
  }
  it->shake.push_back(glm::vec3(0.0f));
  return Add(std::move(it));
}

void TweenService::Apply(Item& item, float fraction) {
  GameObject* o = item.target.Get();
  if (!o) return;
  glm::vec3 v;
  if (fraction >= 1.0f) {
    v = item.to;  // exactly, not by arithmetic that may round past it
  } else if (item.kind == Item::Kind::Shake) {
    // With 5 offsets, fraction 0.5 gives pos 2.5: k is 2, and the value lies halfway between
    // shake[1] and shake[2]. The min keeps k in range if the product rounds up to the size.
    float pos = fraction * static_cast<float>(item.shake.size());
    auto k = std::min(static_cast<std::size_t>(pos), item.shake.size() - 1);
    glm::vec3 a = k == 0 ? glm::vec3(0.0f) : item.shake[k - 1];
    float local = std::clamp(pos - static_cast<float>(k), 0.0f, 1.0f);
    v = item.from + a + (item.shake[k] - a) * local;
  } else {
    v = item.from + (item.to - item.from) * EaseValue(item.ease, fraction);
  }
  // Applied last, so end values are rounded too, including those of scales and shakes.
  if (item.snap) v = glm::round(v);
  switch (item.kind) {
    case Item::Kind::Scale:
    case Item::Kind::Shake: o->transform.localScale = v; break;
    case Item::Kind::LocalX: o->transform.localPosition.x = v.x; break;
    case Item::Kind::LocalY: o->transform.localPosition.y = v.x; break;
  }
}

// Works in two passes so that all end states are written before the first action runs. The second
// pass checks each target again, because an earlier action may have destroyed it. Without
// complete, nothing is written or run.
void TweenService::Finish(std::vector<std::unique_ptr<Item>>& ended, bool complete) {
  if (!complete) return;
  for (auto& it : ended) {
    if (!it->target.Get()) continue;
    Apply(*it, 1.0f);
  }
  for (auto& it : ended) {
    if (!it->target.Get() || !it->onComplete) continue;
    world_.Guard(nullptr, "tween completion", it->onComplete);
  }
}

bool TweenService::KillOne(uint64_t id, bool complete) {
  auto pos = std::find_if(items_.begin(), items_.end(), [id](const auto& it) { return it->id == id; });
  if (pos == items_.end()) return false;
  std::vector<std::unique_ptr<Item>> ended;
  ended.push_back(std::move(*pos));
  items_.erase(pos);
  Finish(ended, complete);
  return true;
}

int TweenService::Kill(GameObject& target, bool complete) {
  std::vector<std::unique_ptr<Item>> ended;
  for (auto& it : items_)
    if (it->target.Get() == &target) ended.push_back(std::move(it));
  // The moved-out slots are null, and Find and Live dereference every slot, so they must go before
  // any action runs.
  std::erase_if(items_, [](const auto& it) { return !it; });
  Finish(ended, complete);
  return Live(ended);
}

int TweenService::KillAll(bool complete) {
  std::vector<std::unique_ptr<Item>> ended;
  // The swap leaves the live list empty, so tweens started by the completion actions land there
  // and are not part of this kill.
  ended.swap(items_);
  Finish(ended, complete);
  return Live(ended);
}

int TweenService::ActiveCount() const { return Live(items_); }

// Slots are only emptied during the loop, never erased, so the iteration stays valid. No action
// runs until the loop is over.
void TweenService::OnFrame(World& world) {
  uint64_t frame = world.time().frameCount();
  std::vector<std::unique_ptr<Item>> ended;
  for (auto& slot : items_) {
    Item& it = *slot;
    if (!it.target.Get()) {
      slot.reset();  // its object is gone: dropped without completion
      continue;
    }
    // A tween made in frame 10 is skipped for the rest of that frame and first advances in frame
    // 11.
    if (it.bornFrame >= frame) continue;
    double dt = it.real ? world.time().unscaledDelta() : world.time().delta();
    if (it.delayLeft > 0.0) {
      it.delayLeft -= dt;
      if (it.delayLeft > kTimeEpsilon) continue;
      // Time beyond the end of the delay counts towards the motion: 0.01 s left and a 0.016 s step
      // give 0.006 s of movement.
      dt = -it.delayLeft;
      it.delayLeft = 0.0;
    }
    it.elapsed += dt;
    // Handled apart because the division below needs a positive duration. A finite loop count ends
    // at once; an endless tween stays listed and rewrites its end value every frame.
    if (it.duration <= 0.0f) {
      Apply(it, 1.0f);
      if (it.loops >= 0) ended.push_back(std::move(slot));
      continue;
    }
    // Carries surplus time into the next loop but never folds the last one. With duration 0.5, 3
    // loops and elapsed 1.2, two loops are taken off and the third stands at 0.2. The max absorbs
    // the tolerance, which may start a loop slightly early.
    while (it.elapsed + kTimeEpsilon >= it.duration && (it.loops < 0 || it.loopsDone + 1 < it.loops)) {
      it.elapsed = std::max(0.0, it.elapsed - it.duration);
      ++it.loopsDone;
    }
    // Uses >= because SetLoops may lower the count below the loops already played. The end value
    // is written later, by Finish.
    if (it.loops >= 0 && it.loopsDone + 1 >= it.loops && it.elapsed + kTimeEpsilon >= it.duration) {
      ended.push_back(std::move(slot));
      continue;
    }
    Apply(it, static_cast<float>(it.elapsed / it.duration));
  }
  // Removes both dropped and ended slots before the actions run, since those may search or extend
  // the list.
  std::erase_if(items_, [](const auto& it) { return !it; });
  Finish(ended, true);
}

}  // namespace hl
