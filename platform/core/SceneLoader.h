// Scenes are made by registered builders. A builder plans its work as steps:
// main-thread steps make objects; background steps (baking, decoding) run on
// a worker thread during a background load and must not touch the world.
// A load at once runs every step at the end of the frame; a background load
// runs one step per frame (a background step spans as many frames as it
// takes), its progress rising toward 0.9, and with activation held back it
// waits at 0.9 until activation is allowed.
#pragma once

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace hl {

class Scene;
class World;

class SceneBuild {
 public:
  SceneBuild(World& world, Scene& scene) : world_(world), scene_(scene) {}
  World& world() const { return world_; }
  Scene& scene() const { return scene_; }
  void Step(std::function<void()> step) { steps_.push_back({std::move(step), false}); }
  void Background(std::function<void()> work) { steps_.push_back({std::move(work), true}); }

 private:
  friend class SceneLoader;
  struct Item {
    std::function<void()> fn;
    bool background;
  };
  World& world_;
  Scene& scene_;
  std::vector<Item> steps_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class SceneOperation : public AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneLoader;
  enum class Kind { Load, Unload };
  Kind kind_ = Kind::Load;
  std::string sceneName_;
  float progress_ = 0.0f;
  Scene* scene_ = nullptr;
  std::unique_ptr<SceneBuild> build_;
  std::size_t next_ = 0;
  std::future<void> worker_;
  bool workerRunning_ = false;
};

class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}
  ~SceneLoader();

  void Register(const std::string& name, int buildIndex, SceneBuilder builder);
  bool Has(const std::string& name) const;
  std::optional<std::string> NameAt(int buildIndex) const;

  // Replaces every open scene at the end of this frame; surviving objects
  // stay. An unknown scene is an error line and nothing changes.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // Background load that replaces every open scene when done.
  std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name, bool allowActivation = true);
  std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, bool allowActivation = true);
  // Background unload of an open scene by name.
  std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);

  Scene* activeScene() const;
  std::string activeSceneName() const;
  bool busy() const { return pendingImmediate_.has_value() || !operations_.empty(); }

  static SceneLoader* Current();

 private:
  friend class World;
  struct Entry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  const Entry* Find(const std::string& name) const;
  // End-of-frame work, called by the world.
  void EndOfFrame();
  void RunImmediate(const Entry& entry);
  void Advance(SceneOperation& op);
  void Activate(Scene* scene);
  void AbortAll();

  World& world_;
  std::vector<Entry> entries_;
  std::optional<std::string> pendingImmediate_;
  std::vector<std::shared_ptr<SceneOperation>> operations_;
};

}  // namespace hl
