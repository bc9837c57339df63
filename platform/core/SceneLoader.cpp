// Scene loading: immediate loads at the end of the frame, background loads
// one step per frame with background steps on a worker thread.
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Log.h"
#include "platform/core/WorkerThreads.h"
#include "platform/core/World.h"

namespace hl {

// Turns registered builders into live scenes. An immediate load only parks a name, while a
// background load creates its scene and plan at once and queues an operation. EndOfFrame runs the
// parked load first, then moves each queued operation on by one step. The world's list owns the
// scenes; operations keep plain pointers into it and drop them when the scene is destroyed. The
// destructor waits for running workers, so no background step outlives the loader.
SceneLoader::~SceneLoader() {
  for (auto& op : operations_)
    if (op->workerRunning_) op->worker_.wait();
}

// Names are unique: registering one again replaces its position and builder in place, so it keeps
// its place in the search order.
void SceneLoader::Register(const std::string& name, int buildIndex, SceneBuilder builder) {
  for (Entry& e : entries_) {
    if (e.name == name) {
      e.buildIndex = buildIndex;
      e.builder = std::move(builder);
      return;
    }
  }
  entries_.push_back({name, buildIndex, std::move(builder)});
}

// The pointer stays good only until the next Register, which may move the entries.
const SceneLoader::Entry* SceneLoader::Find(const std::string& name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool SceneLoader::Has(const std::string& name) const { return Find(name) != nullptr; }

// If several scenes share a build position, the one registered first wins.
std::optional<std::string> SceneLoader::NameAt(int buildIndex) const {
  for (const Entry& e : entries_)
    if (e.buildIndex == buildIndex) return e.name;
  return std::nullopt;
}

void SceneLoader::LoadScene(const std::string& name) {
  if (!Find(name)) {
    Log::Error("SceneLoader: no scene named \"" + name + "\"; nothing loaded");
    return;
  }
  // One slot, so the last request in a frame wins: asking for A and then B loads only B.
  pendingImmediate_ = name;
}

void SceneLoader::LoadScene(int buildIndex) {
  auto name = NameAt(buildIndex);
  if (!name) {
    Log::Error("SceneLoader: no scene at build position " + std::to_string(buildIndex) + "; nothing loaded");
    return;
  }
  LoadScene(*name);
}

std::shared_ptr<SceneOperation> SceneLoader::LoadSceneAsync(const std::string& name, bool allowActivation) {
  auto op = std::make_shared<SceneOperation>();
  op->sceneName_ = name;
  op->allowSceneActivation = allowActivation;
  const Entry* entry = Find(name);
  if (!entry) {
    Log::Error("SceneLoader: no scene named \"" + name + "\"; background load failed");
    // Failure comes back as a finished operation, not null, so a caller can await or query it in
    // the same way as a real load.
    op->Finish(Outcome::Failed, "no such scene");
    return op;
  }
  auto scene = std::make_unique<Scene>(world_, entry->name, entry->buildIndex, world_.nextSceneHandle_++);
  op->scene_ = scene.get();
  // The scene joins the world's list now but is not activated, which is how UnloadSceneAsync and
  // Activate tell it from an open one.
  world_.scenes_.push_back(std::move(scene));
  op->build_ = std::make_unique<SceneBuild>(world_, *op->scene_);
  // building_ names the new scene only while the builder plans. The earlier value is put back
  // afterwards, so a load started from inside another build does not disturb that build.
  Scene* saved = world_.building_;
  world_.building_ = op->scene_;
  // Only the plan is made here; the steps it records are run later by Advance.
  world_.Guard(nullptr, "scene plan", [&] { entry->builder(*op->build_); });
  world_.building_ = saved;
  operations_.push_back(op);
  return op;
}

std::shared_ptr<SceneOperation> SceneLoader::LoadSceneAsync(int buildIndex, bool allowActivation) {
  auto name = NameAt(buildIndex);
  if (!name) {
    Log::Error("SceneLoader: no scene at build position " + std::to_string(buildIndex) + "; background load failed");
    auto op = std::make_shared<SceneOperation>();
    op->Finish(Outcome::Failed, "no such scene");
    return op;
  }
  return LoadSceneAsync(*name, allowActivation);
}

std::shared_ptr<SceneOperation> SceneLoader::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneOperation>();
  op->kind_ = SceneOperation::Kind::Unload;
  op->sceneName_ = name;
  for (auto& s : world_.scenes_) {
    // A scene still being built belongs to its load, which alone may drop it.
    if (s->name() == name && s->activated_ && !s->persistent_ && !s->unloading_) {
      op->scene_ = s.get();
      break;
    }
  }
  if (!op->scene_) {
    Log::Error("SceneLoader: scene \"" + name + "\" is not open; nothing to unload");
    op->Finish(Outcome::Failed, "scene not open");
    return op;
  }
  // The scene stays open until Advance handles this operation at the end of a frame.
  operations_.push_back(op);
  return op;
}

Scene* SceneLoader::activeScene() const { return world_.active_; }
std::string SceneLoader::activeSceneName() const { return world_.active_ ? world_.active_->name() : ""; }

void SceneLoader::Activate(Scene* scene) {
  // The scenes to close are collected first, so none is destroyed while the world's list is being
  // walked. Scenes that are not activated yet are left out, which keeps other background loads
  // intact.
  std::vector<Scene*> old;
  for (auto& s : world_.scenes_)
    if (s.get() != scene && !s->persistent_ && s->activated_) old.push_back(s.get());
  for (Scene* s : old) world_.DestroyScene(s);
  world_.ActivateScene(scene);
}

// Plans, builds and activates within one call. The open scenes are closed only in Activate, after
// every step has succeeded, so a failed build leaves them in place.
void SceneLoader::RunImmediate(const Entry& entry) {
  auto owned = std::make_unique<Scene>(world_, entry.name, entry.buildIndex, world_.nextSceneHandle_++);
  Scene* scene = owned.get();
  world_.scenes_.push_back(std::move(owned));
  SceneBuild build(world_, *scene);
  Scene* saved = world_.building_;
  world_.building_ = scene;
  bool ok = true;
  try {
    entry.builder(build);
    // The background flag is ignored: all steps run here in planned order, on the calling thread.
    for (auto& item : build.steps_) item.fn();
  } catch (const std::exception& e) {
    Log::Error("SceneLoader: building \"" + entry.name + "\" failed: " + e.what());
    ok = false;
  }
  world_.building_ = saved;
  if (!ok) {
    world_.DestroyScene(scene);
    return;
  }
  Activate(scene);
}

// Does one frame's share of an operation: a whole unload, or for a load one main-thread step, the
// start of a worker or the joining of one. A background step therefore takes at least two calls,
// and next_ moves only when a step has finished.
void SceneLoader::Advance(SceneOperation& op) {
  if (op.IsDone()) return;
  if (op.kind_ == SceneOperation::Kind::Unload) {
    world_.DestroyScene(op.scene_);
    op.scene_ = nullptr;
    op.progress_ = 1.0f;
    op.Finish(Outcome::Succeeded);
    return;
  }
  auto& steps = op.build_->steps_;
  // Shared end for a failed step: the half-built scene is destroyed and its pointer cleared before
  // the operation finishes as Failed.
  auto fail = [&](const std::string& why) {
    Log::Error("SceneLoader: building \"" + op.sceneName_ + "\" failed: " + why);
    world_.DestroyScene(op.scene_);
    op.scene_ = nullptr;
    op.Finish(Outcome::Failed, why);
  };
  if (op.workerRunning_) {
    // A headless world joins the worker in the frame after it started, so a
    // run takes the same frames whatever the machine's speed; the front end
    // polls and keeps drawing while the worker runs.
    if (world_.options().headless)
      op.worker_.wait();
    else if (op.worker_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return;
    // Cleared before get(), which rethrows the step's exception on this thread and leaves the
    // future invalid, so nothing may wait on it again.
    op.workerRunning_ = false;
    try {
      op.worker_.get();
    } catch (const std::exception& e) {
      fail(e.what());
      return;
    }
    ++op.next_;
  } else if (op.next_ < steps.size()) {
    auto& item = steps[op.next_];
    if (item.background) {
      op.worker_ = StartBackgroundWork(item.fn);
      op.workerRunning_ = true;
    } else {
      Scene* saved = world_.building_;
      world_.building_ = op.scene_;
      try {
        item.fn();
      } catch (const std::exception& e) {
        // Restored on the failure path too, before the scene that building_ points at is
        // destroyed.
        world_.building_ = saved;
        fail(e.what());
        return;
      }
      world_.building_ = saved;
      ++op.next_;
    }
  }
  // Finished steps fill the range up to 0.9: with 3 steps, one done gives 0.3 and three give 0.9.
  // An empty plan counts as one finished step, so it is ready on its first call.
  std::size_t total = steps.empty() ? 1 : steps.size();
  std::size_t done = steps.empty() ? 1 : op.next_;
  op.progress_ = 0.9f * static_cast<float>(done) / static_cast<float>(total);
  if (done == total && !op.workerRunning_) {
    op.progress_ = 0.9f;
    // While activation is held back the operation stays queued and comes here again each frame,
    // with no steps left to run, until the flag is set.
    if (op.allowSceneActivation) {
      Activate(op.scene_);
      op.progress_ = 1.0f;
      op.Finish(Outcome::Succeeded);
    }
  }
}

void SceneLoader::EndOfFrame() {
  if (pendingImmediate_) {
    // The name is copied and the slot cleared before building, so a LoadScene made by the builder
    // itself is kept for the next frame.
    std::string name = *pendingImmediate_;
    pendingImmediate_.reset();
    // An immediate load replaces everything, loads in flight included.
    AbortAll();
    if (const Entry* e = Find(name)) RunImmediate(*e);
  }
  // Works on a copy because a step may start another load, which would grow operations_ during the
  // loop. Such a load gets its first step in the next frame.
  auto ops = operations_;
  for (auto& op : ops) Advance(*op);
  std::erase_if(operations_, [](const std::shared_ptr<SceneOperation>& op) { return op->IsDone(); });
}

// Ends every queued operation as Aborted. The list is emptied first, and each worker is waited for
// before its scene is destroyed, since its step may still be running.
void SceneLoader::AbortAll() {
  auto ops = std::move(operations_);
  operations_.clear();
  for (auto& op : ops) {
    if (op->workerRunning_) {
      op->worker_.wait();
      op->workerRunning_ = false;
    }
    if (op->IsDone()) continue;
    // Only a load's unfinished scene is dropped; an aborted unload leaves its scene open.
    if (op->scene_ && op->kind_ == SceneOperation::Kind::Load) world_.DestroyScene(op->scene_);
    op->scene_ = nullptr;
    op->Finish(Outcome::Aborted, "replaced by another load");
  }
}

}  // namespace hl
