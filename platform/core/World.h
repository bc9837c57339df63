// The world: every scene object, the frame loop, the clocks, the scene
// loader, the preference store, input, the application and the seeded
// generator. Tests and the runner make a fresh World each; the front end
// steps the same World with the display's frame times. FrameOrder.h says
// what one Step does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/core/WorldSystem.h"

namespace hl {

// Makes the preference backend of a world that has a data folder. The
// storage layer provides the file-backed one (platform/storage); without a
// factory the preferences live in memory only.
using PreferenceBackendFactory = std::function<std::unique_ptr<PreferenceBackend>(const std::string& dataFolder)>;

struct WorldOptions {
  std::string dataFolder;  // empty: preferences live in memory only
  uint64_t seed = 1;
  bool headless = true;
  PreferenceBackendFactory storage;
};

// A small number per C++ type, handed out in the order types are first
// named; the world's typed slots (systems, per-type lists) index by it.
std::size_t NextTypeSlot();
template <class T>
std::size_t TypeSlot() {
  static const std::size_t slot = NextTypeSlot();
  return slot;
}

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that game code's static accessors reach.
  static World* Current();

  const WorldOptions& options() const { return options_; }
  Time& time() { return time_; }
  SceneLoader& scenes() { return loader_; }
  PreferenceStore& prefs() { return *prefs_; }
  Application& app() { return app_; }
  Input& input() { return input_; }
  Random& random() { return random_; }

  // Objects. A new object goes to the scene being built, else to the
  // active scene.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* CreateObjectIn(Scene& scene, std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DontDestroyOnLoad(GameObject* object);

  // Lookups over the activated scenes (surviving objects included), in
  // creation order; destroyed objects are never found.
  GameObject* FindObject(std::string_view name) const;
  GameObject* FindObjectWithTag(std::string_view tag) const;  // active ones only
  Component* FindComponentByTypeName(std::string_view typeName) const;
  // Lookups by type walk only the components of that type: each type asked
  // about keeps its own list, in creation order, from its first lookup on,
  // so a scene's other objects add nothing to the walk.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    const std::vector<Component*>& list = ComponentsOf<T>();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (Findable(list[i], includeInactive)) return static_cast<T*>(list[i]);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachComponentOfType<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    return out;
  }
  // The same walk as FindObjectsOfType without building a list (per-frame
  // collectors use it, so a frame allocates nothing). Index loop: the
  // callback may add components of the type, which join the next walk.
  template <class T, class F>
  void ForEachComponentOfType(F&& fn, bool includeInactive = false) const {
    const std::vector<Component*>& list = ComponentsOf<T>();
    for (std::size_t i = 0, n = list.size(); i < n; ++i)
      if (Findable(list[i], includeInactive)) fn(*static_cast<T*>(list[i]));
  }
  // Counts object creations, destroys and scene changes: a caller that
  // keeps what it looked up by name looks again when this moves.
  uint64_t objectsVersion() const { return objectsVersion_; }
  // Every object in creation order; destroyed ones may linger here (flagged
  // destroyed) until the world frees them in a batch.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<Scene*> loadedScenes() const;
  Scene* persistentScene() const { return persistent_; }

  // The frame loop.
  void Step(double realDelta);
  void StepFrames(int frames, double realDelta = 1.0 / 60.0);
  // Applies pending destroys and an immediate scene load without a frame
  // (the runner uses it to boot before the first frame).
  void ApplyEndOfFrame();

  // Systems are stepped in the order they were added; one added during a
  // step (a service made on first use) joins from the running phase on.
  // Each is found by the type it was added as (the first one of a type),
  // through a slot fixed when that type is first named, so a lookup is one
  // index.
  template <class T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    std::size_t slot = TypeSlot<T>();
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    if (!systemSlots_[slot]) systemSlots_[slot] = raw;
    systems_.push_back({slot, std::move(system)});
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    std::size_t slot = TypeSlot<T>();
    return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
  }

  // Runs `work` on the main thread at the start of the next frame; callable
  // from any thread.
  void PostToMainThread(std::function<void()> work);

  // Application quit: OnApplicationQuit on every live component, then the
  // preference store is saved and the quit flag set.
  void Quit();
  void Pause(bool paused);

  // Runs `fn`, turning an exception into an error line naming the callback.
  template <class F>
  void Guard(const Component* c, const char* what, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportException(c, what, e.what());
    } catch (...) {
      ReportException(c, what, "unknown exception");
    }
  }

  std::size_t componentCount() const { return components_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class SceneLoader;
  friend struct CallbackRun;
  friend struct Sequence::promise_type;
  friend struct Sequence::Awaiter;

  struct TimedOp {
    uint64_t id;
    Component* owner;
    std::weak_ptr<ObjectLife> life;
    std::string name;
    double due;
    double interval;
    bool repeating;
  };

  bool Findable(const Component* c, bool includeInactive) const;
  bool SceneLive(const Scene* scene) const { return scene && scene->activated() && !scene->unloading_; }
  void ReportException(const Component* c, const char* what, const char* message);

  // Activation.
  void Register(Component* c);
  void Awaken(Component* c);
  void Quiet(Component* c);
  void WalkActivation(GameObject* object, bool nowActive);
  void ActivateScene(Scene* scene);

  // Destruction.
  void DestroyNow(const std::vector<GameObject*>& roots);
  void DestroyComponentNow(Component* c);
  void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
  // Frees what the last destroys left. Lists the frame walks are pruned at
  // once; the world's full lists are rewritten only when the dead reach a
  // share of them (or `full`), so a destroy costs nothing per live object.
  void Compact(bool full = false);
  void ApplyDestroys();
  void DestroyScene(Scene* scene);

  // Timed operations and sequences.
  void ScheduleOp(Component* owner, std::string_view name, double delay, double interval, bool repeating);
  void CancelOps(const Component* owner, std::string_view name, bool all);
  bool HasOp(const Component* owner, std::string_view name) const;
  void RunTimedOps();
  SequenceHandle StartSequence(Component* owner, Sequence sequence, std::string_view name);
  void Resume(const std::shared_ptr<SequenceState>& s);
  void Finalize(SequenceState& s);
  void StopSequence(SequenceState& s);
  void StopSequencesOf(const Component* owner, std::string_view name, bool all);
  void RunSequences();

  void RunPosted();

  WorldOptions options_;
  World* previous_ = nullptr;
  Time time_;
  Random random_;
  Input input_;
  Application app_;
  std::unique_ptr<PreferenceStore> prefs_;
  SceneLoader loader_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  uint64_t nextSceneHandle_ = 1;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // The components each per-frame phase calls: live ones whose class has
  // the callback, in creation order. Components that go quiet leave the
  // lists lazily, when a phase next walks them.
  // Each member carries the function that runs it and the members of its
  // class after it: its class's own (ComponentCallbacks), or the virtual
  // call for a class whose table is not its own, which is then checked at
  // its first call.
  struct CallbackList {
    uint8_t bit = 0;                  // Component::kLacks... of the callback
    CallbackRunFn virtualRun = nullptr;
    std::vector<CallbackSlot> members;  // sorted by creation
    std::vector<CallbackSlot> joining;  // woken since the last walk
    std::vector<Component*> probation;  // virtual joiners of the last walk, not yet checked
    uint64_t sweptAt = 0;             // quietings_ at the last sweep
    bool lackingFound = false;        // a member turned out not to have it
    bool idleMembers = false;         // some member may not run yet (not started)
  };
  uint64_t quietings_ = 0;  // components gone quiet or destroyed, ever
  // Moves whenever a component stops running (quiet or destroyed). A walk
  // that sees it unchanged since it began, over a list whose members all
  // run, calls each member without looking at it first.
  uint64_t runsDropped_ = 0;
  static void RunVirtualFixedUpdate(CallbackRun& run);
  static void RunVirtualUpdate(CallbackRun& run);
  static void RunVirtualLateUpdate(CallbackRun& run);
  CallbackList fixedList_{Component::kLacksFixedUpdate, &RunVirtualFixedUpdate};
  CallbackList updateList_{Component::kLacksUpdate, &RunVirtualUpdate};
  CallbackList lateList_{Component::kLacksLateUpdate, &RunVirtualLateUpdate};
  std::vector<Component*> starting_;  // woken and not started yet
  std::vector<Component*> startWalk_;
  void Enlist(Component* c);
  void RunList(CallbackList& list, const char* what);
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  bool compactNeeded_ = false;
  std::vector<GameObject*> dying_;                 // destroyed by DestroyNow, not yet counted
  std::vector<GameObject*> componentOwners_;       // live objects that lost a component
  std::vector<std::unique_ptr<Component>> graveyard_;  // those components, until the batch
  std::size_t deadCount_ = 0;                      // dead objects and components still listed
  uint64_t nextObjectId_ = 1;
  uint64_t nextComponentId_ = 1;

  std::vector<TimedOp> timed_;
  uint64_t nextTimedId_ = 1;
  std::vector<std::shared_ptr<SequenceState>> sequences_;
  uint64_t nextSequenceId_ = 1;

  struct SystemEntry {
    std::size_t slot;
    std::unique_ptr<WorldSystem> system;
    WorldSystem* operator->() const { return system.get(); }
  };
  std::vector<SystemEntry> systems_;
  std::vector<WorldSystem*> systemSlots_;  // by TypeSlot

  // Per-type component lists, by TypeSlot; made at a type's first lookup.
  struct TypedList {
    bool (*matches)(const Component*);
    std::vector<Component*> members;  // creation order, destroyed ones go at Compact
  };
  mutable std::vector<std::unique_ptr<TypedList>> typed_;
  mutable std::vector<TypedList*> typedActive_;  // the lists made so far
  uint64_t objectsVersion_ = 0;
  template <class T>
  static bool Matches(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
  }
  template <class T>
  const std::vector<Component*>& ComponentsOf() const {
    std::size_t slot = TypeSlot<T>();
    if (slot < typed_.size() && typed_[slot]) return typed_[slot]->members;
    return MakeTypedList(slot, &Matches<T>);
  }
  const std::vector<Component*>& MakeTypedList(std::size_t slot, bool (*matches)(const Component*)) const;

  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  bool tearingDown_ = false;
};

}  // namespace hl
