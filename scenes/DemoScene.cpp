// Builds the demo scene in two steps, so a background load shows progress.
#include "scenes/DemoScene.h"

#include "platform/core/World.h"
#include "samples/DemoBeacon.h"

namespace hl {

void RegisterDemoScene(SceneLoader& loader, int buildIndex) {
  loader.Register("EngineDemo", buildIndex, [](SceneBuild& build) {
    auto beacon = std::make_shared<GameObject*>(nullptr);
    build.Step([&build, beacon] {
      *beacon = build.scene().CreateObject("Beacon");
      (*beacon)->transform.localPosition = {0.0f, 1.0f, 0.0f};
    });
    build.Step([&build, beacon] {
      GameObject* lamp = build.scene().CreateObject("Lamp", *beacon);
      lamp->tag = "Lamp";
      auto* b = (*beacon)->AddComponent<DemoBeacon>();
      b->Lamp = lamp;
    });
  });
}

}  // namespace hl
