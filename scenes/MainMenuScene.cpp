// Builds the menu scene. Main-thread steps make the objects; the garage
// floor's navigation mesh is baked in a background step.
#include "scenes/MainMenuScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "ads/AdsLoader.h"
#include "ads/AdsRunner.h"
#include "loading/LoadingManager.h"
#include "menu/MainView.h"
#include "sound/SoundManagerRunner.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/TargetWalker.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/UiText.h"
#include "scenes/DogCameraRig.h"
#include "ads/AdmobNativeAd.h"
#include "scenes/NativeAdBillboard.h"
#include "scenes/LoadingWindow.h"
#include "scenes/PromoViews.h"
#include "scenes/MainMenuHud.h"
#include "state/GameUtils.h"
#include "state/PreferenceKeys.h"

namespace hl {
namespace {

// The same coats as the mission's dogs.
constexpr int kGarageDogs = 4;
constexpr float kExitX = 4.5f;  // the walk off takes well under the 2.5 s
constexpr float kFacingYaw = 125.0f;  // a three-quarter view for the garage camera

GameObject* Make(Scene& scene, const std::string& name, GameObject* parent, glm::vec3 at = {0, 0, 0}, float yaw = 0) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = at;
  o->transform.SetLocalEulerAngles({0.0f, yaw, 0.0f});
  return o;
}

void Model(Scene& scene, GameObject* parent, const char* model, glm::vec3 at, glm::vec3 size, glm::vec4 colour = {},
           float yaw = 0) {
  GameObject* o = Make(scene, model, parent, at, yaw);
  o->transform.localScale = size;
  o->AddComponent<ModelRenderer>()->SetModel(model, colour);
}

// The garage (floor, back and side walls, a lintel) and the street in front.
void BuildStreet(Scene& scene) {
  GameObject* street = Make(scene, "GarageStreet", nullptr);
  Model(scene, street, "Ground", {0, 0, -8}, {70, 1, 50}, {0.36f, 0.37f, 0.4f, 1});
  Model(scene, street, "Ground", {0, 0.01f, 0}, {13, 1, 8}, {0.55f, 0.52f, 0.48f, 1});
  const glm::vec4 brick{0.62f, 0.33f, 0.25f, 1};
  Model(scene, street, "Wall", {0, 0, 4.2f}, {14, 4.5f, 0.5f}, brick);
  Model(scene, street, "Wall", {-6.8f, 0, 0.5f}, {0.5f, 4.5f, 7.5f}, brick);
  Model(scene, street, "Wall", {6.8f, 0, 0.5f}, {0.5f, 4.5f, 7.5f}, brick);
  Model(scene, street, "Crate", {0, 4.0f, -3.0f}, {14.1f, 0.5f, 0.6f}, {0.2f, 0.25f, 0.45f, 1});
  Model(scene, street, "Lamp", {-7.6f, 0, -4.4f}, {1, 1, 1});
  Model(scene, street, "Lamp", {7.6f, 0, -4.4f}, {1, 1, 1});
  Model(scene, street, "Crate", {-5.6f, 0, 2.8f}, {0.9f, 0.9f, 0.9f});
  // Neighbouring houses along the street.
  const glm::vec4 tones[] = {{0.78f, 0.74f, 0.66f, 1}, {0.6f, 0.66f, 0.72f, 1}, {0.72f, 0.62f, 0.55f, 1}};
  for (int i = 0; i < 3; ++i) {
    const float x = 13.0f + 10.0f * static_cast<float>(i);
    Model(scene, street, "Building", {x, 0, 6}, {9, 6 + 2.0f * static_cast<float>(i), 8}, tones[i % 3]);
    Model(scene, street, "Building", {-x, 0, 6}, {9, 7 + 1.5f * static_cast<float>(i), 8}, tones[(i + 1) % 3]);
  }
  Model(scene, street, "Building", {-12, 0, -26}, {10, 9, 8}, tones[2]);
  Model(scene, street, "Building", {4, 0, -27}, {14, 7, 8}, tones[0]);
  Model(scene, street, "Building", {20, 0, -25}, {10, 10, 8}, tones[1]);
  Model(scene, street, "Car", {-10, 0, -6}, {1, 1, 1}, {}, 90);
  Model(scene, street, "Car", {15, 0, -12}, {1, 1, 1}, {}, 90);
  for (float x : {-16.0f, -8.0f, 8.0f, 16.0f}) Model(scene, street, "Tree", {x, 0, -17}, {1, 1, 1});
  // The native ad billboard stands against the garage's back wall, above
  // the dogs, turned to the main view (the promotions take the sides).
  // Scaled so its top stays under the lintel as seen from the main view,
  // and far enough off the wall (its face at z 3.95) that the turned
  // board's far end, 0.72 m deeper than its middle, stays clear of it.
  BuildNativeAdBillboard(scene, street, {0.0f, 0.0f, 3.05f}, -156.0f)->gameObject()->transform.localScale =
      glm::vec3(0.8f);
}

// The stars of each mission button: the stored count, 0 to 3.
void WriteStars(World& world, MainView& view) {
  for (std::size_t i = 0; i < view.Levels.size(); ++i) {
    const std::string record = "Level" + std::to_string(i + 1);
    const std::string key = PreferenceKeys::Stars.For(record);
    int stars = PreferenceKeys::Stars.Read(world.prefs(), record);
    if (stars < 0 || stars > GameUtils::MAX_STARS_TO_EARN) {
      Log::Error("MainMenu: stored stars \"" + key + "\" = " + std::to_string(stars) + " are outside 0..3; shown as " +
                 std::to_string(std::clamp(stars, 0, GameUtils::MAX_STARS_TO_EARN)));
      stars = std::clamp(stars, 0, GameUtils::MAX_STARS_TO_EARN);
    }
    std::string text = GameUtils::StarRow(stars);
    if (GameObject* o = view.Levels[i] ? view.Levels[i]->FindChild("Stars") : nullptr)
      if (auto* t = o->GetComponent<UiText>()) t->SetText(text);
  }
}

void BuildGarage(Scene& scene, MainView& view) {
  view.Middle = Make(scene, "Middle", nullptr, {0, 0, 0});
  // The garage camera looks along +z, so the player's left is world +x.
  view.Left = Make(scene, "Left", nullptr, {kExitX, 0, 0});
  view.Right = Make(scene, "Right", nullptr, {-kExitX, 0, 0});
  // The first dog stands in the middle; the others wait hidden where the
  // arrows bring them from: the next ones on the right, the last on the left.
  const float startX[kGarageDogs] = {0.0f, -kExitX, -kExitX, kExitX};
  for (int i = 0; i < kGarageDogs; ++i) {
    GameObject* dog = Make(scene, "GarageDog" + std::to_string(i + 1), nullptr, {startX[i], 0, 0}, kFacingYaw);
    dog->transform.localScale = glm::vec3{1.5f};
    auto* anim = dog->AddComponent<Animator>();
    anim->controller = "Dog";
    auto* model = dog->AddComponent<ModelRenderer>();
    model->SetModel("Dog" + std::to_string(i + 1));
    model->AddActorLookRules();
    auto* agent = dog->AddComponent<NavigationAgent>();
    agent->speed = 3.0f;
    agent->acceleration = 12.0f;
    agent->angularSpeed = 540.0f;
    agent->stoppingDistance = 0.1f;
    auto* walker = dog->AddComponent<TargetWalker>();
    // On arrival the dog turns to face the camera again.
    walker->onWalkingChanged = [dog, anim](bool walking) {
      anim->SetBool("Run", walking);
      if (!walking) dog->transform.SetEulerAngles({0.0f, kFacingYaw, 0.0f});
    };
    dog->SetActive(i == 0);
    view.Dogs.push_back(dog);
  }

  GameObject* rig = Make(scene, "DogAndCamera", nullptr);
  rig->AddComponent<Animator>()->controller = "DogCamera";
  auto* glide = rig->AddComponent<DogCameraRig>();
  GameObject* mainPoint = Make(scene, "MainViewPoint", rig, {-7.5f, 4.2f, -13.0f});
  mainPoint->transform.LookAt({0.5f, 1.2f, 0.0f});
  GameObject* garagePoint = Make(scene, "GarageViewPoint", rig, {1.6f, 1.7f, -4.6f});
  garagePoint->transform.LookAt({0.0f, 0.8f, 0.0f});
  GameObject* camera = Make(scene, "MenuCamera", rig);
  camera->AddComponent<Camera>()->fieldOfView = 55.0f;
  camera->transform.SetPosition(mainPoint->transform.position());
  camera->transform.SetRotation(mainPoint->transform.rotation());
  glide->CameraObject = camera;
  glide->MainViewPoint = mainPoint;
  glide->GarageViewPoint = garagePoint;
  view.DogAndCamera = rig;
}

}  // namespace

void RegisterMainMenuScene(World& world, int buildIndex) {
  Application& app = world.app();
  for (const char* link : {"StoreDetailsLink", "PublisherPageLink"}) {
    app.RegisterSetting(
        link,
        [&app, link](const std::string& url) {
          if (url.empty()) return false;
          app.SetString(link, url);
          return true;
        },
        "the store page the menu opens");
  }
  world.scenes().Register(kMainMenuSceneName, buildIndex, [](SceneBuild& build) {
    auto floor = std::make_shared<NavMeshSources>();
    auto mesh = std::make_shared<std::shared_ptr<NavMesh>>();
    build.Step([&build, floor] {
      Scene& scene = build.scene();
      World& world = build.world();
      // Long-lived objects this scene brings along; copies remove themselves.
      CreateAdsObjects(world);
      CreateSoundManagerObject(world);
      auto* loader = Make(scene, "LoadingManager", nullptr)->AddComponent<LoadingManager>();

      BuildStreet(scene);
      MainView* view = Make(scene, "MainView", nullptr)->AddComponent<MainView>();
      view->EaseTime = 0.4f;
      BuildGarage(scene, *view);
      BuildMainMenuHud(scene, *view);
      // The mission grid's loading cover is the loading window itself.
      LoadingWindowParts loading = BuildLoadingWindow(scene, *loader);
      view->LoadingPanel = loading.window;
      // The home video promotion and the more-apps page in the menu's two ad
      // places, the loading promotion in the loading window.
      AttachPromotions(scene, view->PlayButtonAds, view->Native, loading.promotionPlace, loader);
      WriteStars(world, *view);
      // The dogs walk on the garage floor, between the side walls.
      floor->ground.push_back({{0.0f, -0.5f, 0.0f}, {13.0f, 1.0f, 7.5f}});
    });
    build.Background([floor, mesh] {
      std::string error;
      *mesh = NavMesh::Bake(*floor, &error);
      if (!*mesh) Log::Error("MainMenu: navigation mesh not baked: " + error);
    });
    build.Step([&build, mesh] {
      if (*mesh) NavigationSystem::Of(build.world()).SetNavMesh(build.scene(), *mesh);
    });
  });
}

}  // namespace hl
