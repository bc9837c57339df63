// The frame loop and object lifecycle. Phase order: FrameOrder.h.
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/FrameOrder.h"
#include "platform/core/Log.h"

namespace hl {
namespace {
// Runs a world frame by frame and owns its objects, scenes, sequences and timed operations. Step
// drives everything in a fixed order: clocks, posted work and input, starts, physics, updates,
// systems, timed operations, sequences, late updates, then destruction and scene changes. Waking a
// component queues it for the callback lists, and quieting it takes it out at a later sweep.
// Destroy only marks and queues; memory is released in Compact, so raw pointers in the lists hold
// through a frame's callbacks. This pointer names the world that the static Current accessors
// answer for.
World* g_current = nullptr;
}

World* World::Current() { return g_current; }
Time* Time::Current() { return g_current ? &g_current->time() : nullptr; }
Random* Random::Current() { return g_current ? &g_current->random() : nullptr; }
Input* Input::Current() { return g_current ? &g_current->input() : nullptr; }
Application* Application::Current() { return g_current ? &g_current->app() : nullptr; }
SceneLoader* SceneLoader::Current() { return g_current ? &g_current->scenes() : nullptr; }

World::World(WorldOptions options)
    : options_(std::move(options)), random_(options_.seed), loader_(*this) {
  // The world current until now is remembered, and the destructor puts it back, so a world made
  // while another exists must be the first of the two to go.
  previous_ = g_current;
  g_current = this;
  if (options_.dataFolder.empty() || !options_.storage) {
    prefs_ = std::make_unique<PreferenceStore>(MakeMemoryPreferenceBackend());
  } else {
    prefs_ = std::make_unique<PreferenceStore>(options_.storage(options_.dataFolder));
  }
  if (options_.headless) app_.SetLinkOpener(nullptr);
  // A headless run must not depend on the machine's network: it reports the
  // internet reachable unless the setting "reachable" says otherwise.
  if (options_.headless) app_.SetSetting("reachable", "yes");
  // Two scenes exist from the start, both with build index -1 and already activated: one for
  // objects that survive scene loads, which loadedScenes leaves out, and one that is active until
  // a real scene takes over.
  auto persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, nextSceneHandle_++);
  persistent->activated_ = true;
  persistent->persistent_ = true;
  persistent_ = persistent.get();
  scenes_.push_back(std::move(persistent));
  // Until the first scene loads, objects live in an untitled scene.
  auto untitled = std::make_unique<Scene>(*this, "Untitled", -1, nextSceneHandle_++);
  untitled->activated_ = true;
  active_ = untitled.get();
  scenes_.push_back(std::move(untitled));
}

World::~World() {
  tearingDown_ = true;
  loader_.AbortAll();
  // Coroutine frames go first, while the objects their locals may refer to still exist. The state
  // can outlive the world through a SequenceHandle, so its handle is cleared and a running outcome
  // becomes Aborted.
  for (auto& s : sequences_) {
    if (s->handle) {
      s->handle.destroy();
      s->handle = {};
    }
    if (s->outcome == Outcome::Running) s->outcome = Outcome::Aborted;
  }
  sequences_.clear();
  // Every object goes; callbacks see a world that is still whole.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->parent()) roots.push_back(o.get());
  DestroyNow(roots);
  Compact();
  objects_.clear();
  // Systems go before the posted-work queue, so a system's worker thread
  // can still post while it is being stopped.
  systems_.clear();
  g_current = previous_ == this ? nullptr : previous_;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  // A parent decides the scene; without one, the scene being built takes the object, and failing
  // that the active scene.
  Scene* scene = parent ? parent->scene() : (building_ ? building_ : active_);
  return CreateObjectIn(*scene, std::move(name), parent);
}

GameObject* World::CreateObjectIn(Scene& scene, std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, &scene, std::move(name), nextObjectId_++);
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  if (parent) raw->SetParent(parent, false);
  return raw;
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // The whole subtree is marked at once, so the find functions skip it from now on and a later
  // Destroy of a child returns early. The components are not marked here: they stay live until
  // DestroyNow runs at the end of the frame.
  for (GameObject* o : subtree) o->destroyed_ = true;
  pendingObjects_.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  component->destroyed_ = true;
  // Refresh follows each change to a component's live_, started_ or destroyed_ flag in this code;
  // keep that pairing when adding another.
  component->Refresh();
  pendingComponents_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree moves, from the root down, even when a child is passed: a child left in the old
  // scene would be split from its parent.
  GameObject* root = object->root();
  if (root->scene_ == persistent_) return;
  root->SetSceneRecursive(persistent_);
}

bool World::Findable(const Component* c, bool includeInactive) const {
  if (!c || c->destroyed_) return false;
  const GameObject* o = c->owner_;
  if (o->destroyed_ || !SceneLive(o->scene())) return false;
  return includeInactive || (o->activeInHierarchy() && c->enabled_);
}

GameObject* World::FindObject(std::string_view name) const {
  // Inactive objects are found too, unlike in FindObjectWithTag. With duplicate names the one
  // created first wins, since objects are appended as they are created and removals keep the
  // order.
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name == name && SceneLive(o->scene())) return o.get();
  return nullptr;
}

GameObject* World::FindObjectWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && SceneLive(o->scene()) && o->activeInHierarchy()) return o.get();
  return nullptr;
}

Component* World::FindComponentByTypeName(std::string_view typeName) const {
  for (Component* c : components_)
    if (Findable(c, true) && c->TypeName() == typeName) return c;
  return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (SceneLive(s.get()) && !s->persistent_) out.push_back(s.get());
  return out;
}

void World::ReportException(const Component* c, const char* what, const char* message) {
  std::string who = c ? std::string(c->TypeName()) + "." + what + " on '" + c->owner_->name + "'" : what;
  Log::Error("exception in " + who + ": " + message);
}

// ------------------------------------------------------------- activation

void World::Register(Component* c) {
  // Ids rise with creation and give the order of starts and updates. On an inactive object or in a
  // scene that is not live the component is only recorded; WalkActivation or ActivateScene wakes
  // it later.
  c->creationId_ = nextComponentId_++;
  components_.push_back(c);
  GameObject* o = c->owner_;
  if (SceneLive(o->scene()) && o->activeInHierarchy() && !o->destroyed_) Awaken(c);
}

void World::Awaken(Component* c) {
  if (c->destroyed_) return;
  if (!c->created_) {
    // Set before the callback, so that waking the component again from inside OnCreate cannot run
    // OnCreate twice.
    c->created_ = true;
    Guard(c, "OnCreate", [c] { c->OnCreate(); });
  }
  // OnCreate may have deactivated the object or disabled the component.
  if (c->enabled_ && !c->live_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
    // The component is live and enlisted before OnEnable runs, so if that callback disables it,
    // Quiet finds it live and sends the matching OnDisable.
    c->live_ = true;
    c->Refresh();
    Enlist(c);
    Guard(c, "OnEnable", [c] { c->OnEnable(); });
  }
}

void World::Enlist(Component* c) {
  for (CallbackList* list : {&fixedList_, &updateList_, &lateList_}) {
    // The queued_ bit stays set until a sweep removes the component from the list, so disabling
    // and enabling it again before then adds no second entry. starting_ has no such guard; Step
    // skips duplicates by checking started_.
    if ((c->lacking_ | c->queued_) & list->bit) continue;
    c->queued_ |= list->bit;
    list->joining.push_back(c);
  }
  if (!c->started_) starting_.push_back(c);
}

template <class F>
void World::RunList(CallbackList& list, const char* what, F&& call) {
  auto byCreation = [](const Component* a, const Component* b) { return a->creationId_ < b->creationId_; };
  // Whether a joiner's class has the callback shows at its first call; the
  // joiners of the last walk are looked at once, then never again.
  std::erase_if(list.probation, [&list](Component* c) {
    if (c->lacking_ & list.bit) list.lackingFound = true;
    return c->runs_ || c->destroyed_;  // one not called yet waits for its call
  });
  if (!list.joining.empty()) {
    std::sort(list.joining.begin(), list.joining.end(), byCreation);
    list.probation.insert(list.probation.end(), list.joining.begin(), list.joining.end());
    // Both halves are sorted by creation id, so a merge is enough. Members 2, 5, 9 joined by 3
    // become 2, 3, 5, 9: a component woken late still runs in its creation place.
    std::size_t mid = list.members.size();
    list.members.insert(list.members.end(), list.joining.begin(), list.joining.end());
    std::inplace_merge(list.members.begin(), list.members.begin() + static_cast<std::ptrdiff_t>(mid),
                       list.members.end(), byCreation);
    list.joining.clear();
  }
  const uint8_t bit = list.bit;
  // The list is swept only if a component has been quieted since its last sweep or a joiner proved
  // to lack the callback. Clearing the bit lets a quiet component enlist again when it wakes,
  // while lacking_ keeps the others out for good.
  if (list.sweptAt != quietings_ || list.lackingFound) {
    std::erase_if(list.members, [bit](Component* c) {
      if (c->live_ && !c->destroyed_ && !(c->lacking_ & bit)) return false;
      c->queued_ &= static_cast<uint8_t>(~bit);
      return true;
    });
    list.sweptAt = quietings_;
    list.lackingFound = false;
  }
  // Callbacks that wake or quiet components leave `members` as it is
  // (joiners wait in `joining`, the quiet are swept next time), so the walk
  // needs no copy; destroyed components are freed only at the end of frame.
  for (std::size_t i = 0, n = list.members.size(); i < n; ++i) {
    Component* c = list.members[i];
    if (c->runs_) Guard(c, what, [c, &call] { call(c); });
  }
}

void World::Quiet(Component* c) {
  if (c->live_) {
    // Cleared before OnDisable, so a nested Quiet does nothing. The counter tells all three
    // callback lists that they need a sweep.
    c->live_ = false;
    c->Refresh();
    ++quietings_;
    Guard(c, "OnDisable", [c] { c->OnDisable(); });
  }
}

void World::WalkActivation(GameObject* object, bool nowActive) {
  // Index loop: callbacks may add components.
  for (std::size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (nowActive) {
      Awaken(c);
    } else {
      // Sequences end before OnDisable runs. The object's own components come first, then the
      // systems are told, then the children; a child switched off by itself is skipped with its
      // subtree, as its state does not change.
      StopSequencesOf(c, {}, true);
      Quiet(c);
    }
  }
  if (!nowActive)
    for (std::size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnObjectDeactivated(*object);
  for (std::size_t i = 0; i < object->children_.size(); ++i) {
    GameObject* child = object->children_[i];
    if (child->activeSelf_) WalkActivation(child, nowActive);
  }
}

void World::ActivateScene(Scene* scene) {
  scene->activated_ = true;
  active_ = scene;
  // Every object of the scene exists now; wake them in creation order.
  std::vector<Component*> todo;
  for (Component* c : components_)
    if (c && c->owner_->scene() == scene) todo.push_back(c);
  for (Component* c : todo)
    if (!c->destroyed_ && c->owner_->activeInHierarchy()) Awaken(c);
}

// ------------------------------------------------------------ destruction

void World::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (GameObject* child : object->children_) CollectSubtree(child, out);
}

void World::DestroyNow(const std::vector<GameObject*>& roots) {
  std::vector<GameObject*> all;
  for (GameObject* r : roots) CollectSubtree(r, all);
  // Destruction goes in passes over the whole batch: all objects are marked, then every component
  // is quieted, and only then does OnDestroy run. An OnDestroy can therefore still reach other
  // objects of the batch, which are marked and disabled but not freed.
  for (GameObject* o : all) o->destroyed_ = true;
  for (GameObject* o : all)
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      c->Refresh();
      StopSequencesOf(c.get(), {}, true);
      Quiet(c.get());
    }
  for (GameObject* o : all)
    for (auto& c : o->components_) {
      // A component that never woke had no OnCreate, so it gets no OnDestroy either. Operations
      // are cancelled after the callback to catch those it scheduled.
      if (c->created_) {
        Component* raw = c.get();
        Guard(raw, "OnDestroy", [raw] { raw->OnDestroy(); });
      }
      CancelOps(c.get(), {}, true);
      for (std::size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnComponentDestroyed(*c);
    }
  for (GameObject* r : roots) {
    // Only the roots are unhooked, since a root may have a parent that lives on; links inside the
    // subtree go with it.
    if (GameObject* p = r->parent_) {
      auto& siblings = p->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), r), siblings.end());
      r->parent_ = nullptr;
    }
  }
  // Sequences started by OnDisable or OnDestroy of a dying component.
  for (GameObject* o : all)
    for (auto& c : o->components_) StopSequencesOf(c.get(), {}, true);
  compactNeeded_ = true;
}

void World::DestroyComponentNow(Component* c) {
  StopSequencesOf(c, {}, true);
  Quiet(c);
  if (c->created_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
  CancelOps(c, {}, true);
  StopSequencesOf(c, {}, true);
  for (std::size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnComponentDestroyed(*c);
  compactNeeded_ = true;
}

void World::Compact() {
  if (!compactNeeded_) return;
  compactNeeded_ = false;
  // The raw pointers must leave every list before the owning containers below free the components,
  // because these predicates read destroyed_ through the pointer.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  auto dead = [](Component* c) { return c->destroyed_; };
  for (CallbackList* list : {&fixedList_, &updateList_, &lateList_}) {
    std::erase_if(list->members, dead);
    std::erase_if(list->joining, dead);
    std::erase_if(list->probation, dead);
  }
  std::erase_if(starting_, dead);
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
  // Comes last: an operation's life token expires with its owner, and the owners have only just
  // been freed.
  std::erase_if(timed_, [](const TimedOp& t) { return t.life.expired(); });
}

void World::ApplyDestroys() {
  // A destroy's callbacks may destroy more; loop until none are left.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // The pending lists are moved out first, so callbacks that destroy more fill fresh lists for
    // the next round instead of changing the one being walked. A component whose object is going
    // too is left to DestroyNow.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (Component* c : components)
      if (!c->owner_->destroyed_) DestroyComponentNow(c);
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    std::vector<GameObject*> roots;
    for (GameObject* o : objects) {
      // Skip an object whose ancestor is also going: it goes with it.
      bool covered = false;
      // Happens when a child is destroyed before its parent in the same frame: both are queued,
      // but only the parent becomes a root, so the child is not collected twice.
      for (GameObject* p = o->parent_; p; p = p->parent_)
        if (std::find(objects.begin(), objects.end(), p) != objects.end()) covered = true;
      if (!covered) roots.push_back(o);
    }
    DestroyNow(roots);
  }
  Compact();
}

void World::DestroyScene(Scene* scene) {
  scene->unloading_ = true;
  std::vector<GameObject*> roots = scene->roots();
  DestroyNow(roots);
  Compact();
  // With no active scene, CreateObject without a parent has nowhere to put the object unless a
  // scene is being built, so another scene must be activated first.
  if (active_ == scene) active_ = nullptr;
  std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
}

// ------------------------------------------------------- timed operations

void World::ScheduleOp(Component* owner, std::string_view name, double delay, double interval, bool repeating) {
  if (repeating && interval <= 0.0) {
    Log::Error("ScheduleRepeating(" + std::string(name) + "): interval must be above 0; not scheduled");
    return;
  }
  if (delay < 0.0) delay = 0.0;
  // Due times are on the scaled clock. A delay of 0 runs in this frame if the timed phase is still
  // ahead, otherwise in the next one.
  timed_.push_back({nextTimedId_++, owner, owner->Life(), std::string(name), time_.now_ + delay, interval, repeating});
}

void World::CancelOps(const Component* owner, std::string_view name, bool all) {
  std::erase_if(timed_, [&](const TimedOp& t) { return t.owner == owner && (all || t.name == name); });
}

bool World::HasOp(const Component* owner, std::string_view name) const {
  return std::any_of(timed_.begin(), timed_.end(),
                     [&](const TimedOp& t) { return t.owner == owner && t.name == name; });
}

void World::RunTimedOps() {
  // Takes a snapshot of due times and ids, ordered by time and then by scheduling order. Each id
  // is looked up again before its call, because earlier calls may cancel or add operations and
  // shift the entries.
  std::vector<std::pair<double, uint64_t>> due;
  for (const TimedOp& t : timed_)
    if (t.due <= time_.now_ + kTimeEpsilon) due.emplace_back(t.due, t.id);
  std::sort(due.begin(), due.end());
  for (auto& [when, id] : due) {
    auto it = std::find_if(timed_.begin(), timed_.end(), [id = id](const TimedOp& t) { return t.id == id; });
    if (it == timed_.end()) continue;  // cancelled by an earlier one
    // The token is tested first, as the owner pointer may only be followed while its component
    // exists.
    if (it->life.expired() || it->owner->destroyed_) {
      timed_.erase(it);
      continue;
    }
    Component* owner = it->owner;
    std::string name = it->name;
    if (it->repeating) {
      // Counts from the due time, not from now, so late frames cause no drift: due at 1.0 with
      // interval 0.5 and run at 1.03, it is next due at 1.5. Each operation runs once per frame at
      // most, so with a short interval a long frame is caught up one call per frame.
      it->due += it->interval;
    } else {
      timed_.erase(it);
    }
    OpStatus status = OpStatus::Ok;
    Guard(owner, "timed operation", [&] { status = owner->CallOp(name); });
    if (status == OpStatus::NotFound)
      Log::Error("timed operation " + name + " not found on " + std::string(owner->TypeName()));
  }
}

// -------------------------------------------------------------- sequences

SequenceHandle World::StartSequence(Component* owner, Sequence sequence, std::string_view name) {
  if (!sequence.Valid()) return {};
  // From here the world owns the coroutine frame through the state, and must destroy it. If the
  // owner cannot run sequences, the frame is destroyed before its first step and the caller gets a
  // handle that reads Aborted.
  Sequence::Handle h = sequence.Release();
  std::shared_ptr<SequenceState> state = h.promise().state;
  state->handle = h;
  state->owner = owner;
  state->name = std::string(name);
  state->id = nextSequenceId_++;
  GameObject* o = owner->owner_;
  if (owner->destroyed_ || !o->activeInHierarchy() || !SceneLive(o->scene())) {
    Log::Error("cannot start sequence " + (name.empty() ? std::string("(unnamed)") : std::string(name)) + " of " +
               std::string(owner->TypeName()) + ": object '" + o->name + "' is inactive");
    state->outcome = Outcome::Aborted;
    h.destroy();
    state->handle = {};
    return SequenceHandle(state);
  }
  sequences_.push_back(state);
  Resume(state);  // the first step runs at once
  return SequenceHandle(state);
}

void World::Resume(const std::shared_ptr<SequenceState>& s) {
  // While this is set, StopSequence only leaves a request, since a frame must not be destroyed
  // while it runs. The old wait condition is dropped before resuming, so the next suspension
  // starts without one.
  s->executing = true;
  s->ready = nullptr;
  s->suspendedFrame = time_.frame_;
  try {
    s->handle.resume();
  } catch (...) {
    // unhandled_exception stores the failure; nothing escapes a frame.
  }
  s->executing = false;
  if (s->handle && (s->handle.done() || s->outcome != Outcome::Running || s->stopRequested)) Finalize(*s);
}

void World::Finalize(SequenceState& s) {
  // A sequence that completed or failed must have recorded its outcome before this point; one
  // still marked Running counts as aborted.
  if (s.outcome == Outcome::Running) s.outcome = Outcome::Aborted;
  if (s.outcome == Outcome::Failed) {
    std::string who = s.owner ? std::string(s.owner->TypeName()) : std::string("?");
    Log::Error("sequence " + (s.name.empty() ? std::string("(unnamed)") : s.name) + " of " + who +
               " failed: " + s.error);
  }
  if (s.handle) {
    // The handle is cleared before the frame is destroyed: destructors of its locals may stop this
    // same sequence again, and StopSequence then returns at once.
    auto h = s.handle;
    s.handle = {};
    h.destroy();
  }
}

void World::StopSequence(SequenceState& s) {
  if (s.outcome != Outcome::Running && !s.handle) return;
  if (s.executing) {
    s.stopRequested = true;  // it stops itself; finalized when it suspends
    return;
  }
  s.outcome = Outcome::Aborted;
  Finalize(s);
}

void World::StopSequencesOf(const Component* owner, std::string_view name, bool all) {
  // Index loop: destroying a frame may run destructors that start nothing,
  // but stop requests can arrive while the list grows.
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    auto s = sequences_[i];
    if (s->owner == owner && s->handle && (all || s->name == name)) StopSequence(*s);
  }
}

void World::RunSequences() {
  // The count is fixed up front: a sequence started during this pass has already run its first
  // step and waits for the next frame. The suspendedFrame test does the same for one started
  // earlier in this frame. Ended entries are erased only after the walk, which keeps the indexes
  // valid.
  std::size_t n = sequences_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto s = sequences_[i];
    if (!s->handle || s->executing || s->suspendedFrame >= time_.frame_) continue;
    bool ready = true;
    if (s->ready) {
      try {
        ready = s->ready();
      } catch (const std::exception& e) {
        s->outcome = Outcome::Failed;
        s->error = e.what();
        Finalize(*s);
        continue;
      }
    }
    if (ready) Resume(s);
  }
  std::erase_if(sequences_, [](const std::shared_ptr<SequenceState>& s) { return !s->handle; });
}

// ------------------------------------------------------------ frame loop

void World::PostToMainThread(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

void World::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postedMutex_);
    // The queue is swapped out and run with the lock released, so work may post more without
    // deadlock; what it posts waits for the next frame.
    work.swap(posted_);
  }
  for (auto& w : work) Guard(nullptr, "posted work", w);
}

void World::Step(double realDelta) {
  World* saved = g_current;
  // This world is current for the whole step, then the former one is restored; where there was
  // none, this world stays current.
  g_current = this;
  if (realDelta < 0) realDelta = 0;

  // 1. Clocks.
  ++time_.frame_;
  time_.unscaledDelta_ = realDelta;
  time_.delta_ = realDelta * time_.effectiveScale();
  time_.real_ += realDelta;
  time_.now_ += time_.delta_;

  // 2. Posted work and input.
  RunPosted();
  app_.PollLinks();
  // A save handed to a worker last frame: a headless run takes its outcome
  // now, so it lands in the same frame every run; the front end only looks.
  prefs_->FinishBackgroundSave(options_.headless);
  input_.BeginFrame(time_.frame_);

  // 3. Start. Index loop: components woken here start in this phase too.
  std::swap(startWalk_, starting_);
  starting_.clear();
  std::sort(startWalk_.begin(), startWalk_.end(),
            [](const Component* a, const Component* b) { return a->creationId_ < b->creationId_; });
  for (std::size_t i = 0;; ++i) {
    Component* c = nullptr;
    if (i < startWalk_.size()) {
      c = startWalk_[i];
    } else if (!starting_.empty()) {
      startWalk_.insert(startWalk_.end(), starting_.begin(), starting_.end());
      starting_.clear();
      c = startWalk_[i];
    } else {
      break;
    }
    // An entry may be a duplicate or disabled by now. A component disabled before its start is
    // dropped here, and Enlist queues it again when it next wakes, because started_ is still
    // false.
    if (c->live_ && !c->started_ && !c->destroyed_) {
      c->started_ = true;
      c->Refresh();
      Guard(c, "OnStart", [c] { c->OnStart(); });
    }
  }
  startWalk_.clear();

  // 4. Physics steps on the scaled clock.
  time_.fixedPending_ += time_.delta_;
  // Runs as many whole steps as fit and carries the rest over: if a step were 0.02, then 0.05
  // pending would give two steps and leave 0.01. The tolerance lets a sum that rounding left just
  // short still count, which can push the remainder slightly below zero, hence the clamp after the
  // loop.
  while (time_.fixedPending_ + kTimeEpsilon >= kFixedDeltaTime) {
    time_.fixedPending_ -= kFixedDeltaTime;
    time_.fixedNow_ += kFixedDeltaTime;
    RunList(fixedList_, "OnFixedUpdate", [](Component* c) { c->OnFixedUpdate(); });
    for (std::size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnPhysicsStep(*this, kFixedDeltaTime);
  }
  if (time_.fixedPending_ < 0) time_.fixedPending_ = 0;

  // 5. Per frame.
  RunList(updateList_, "OnUpdate", [](Component* c) { c->OnUpdate(); });
  // 6. Systems.
  for (std::size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnFrame(*this);
  // 7. Timed operations.
  RunTimedOps();
  // 8. Sequences.
  RunSequences();
  // 9. Late per frame.
  RunList(lateList_, "OnLateUpdate", [](Component* c) { c->OnLateUpdate(); });
  for (std::size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnLateFrame(*this);
  // 10. End of frame.
  ApplyEndOfFrame();
  g_current = saved ? saved : this;
}

void World::StepFrames(int frames, double realDelta) {
  for (int i = 0; i < frames; ++i) Step(realDelta);
}

void World::ApplyEndOfFrame() {
  // Pending destroys are settled before the loader acts, and the second call takes those requested
  // while it did, so none of them wait for the next frame.
  ApplyDestroys();
  loader_.EndOfFrame();
  ApplyDestroys();
}

void World::Quit() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->live_ && !c->destroyed_) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
  // Saved after the callbacks, so preferences written in OnApplicationQuit are included.
  prefs_->Save();
  app_.Quit();
}

void World::Pause(bool paused) {
  // An index loop, because a callback may add components and reallocate the list; those added are
  // reached as well if they are live.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->live_ && !c->destroyed_) Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

}  // namespace hl
