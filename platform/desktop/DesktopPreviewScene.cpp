// The preview street. Built from the same components the game's scenes use,
// so it exercises the real paths of the renderer and the UI painter.
#include "platform/desktop/DesktopPreviewScene.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/MinimapMarker.h"
#include "platform/ui/MinimapOverlay.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Registers two scenes that are built in code when the loader runs their callbacks: a street, and
// a line-up of figures with a fixed camera. Every visible object goes through Model, which creates
// and places it and attaches its renderer; Actor builds on Model and adds a pose. The street's dog
// and criminal must exist before its UI is built, because the minimap is tied to both. Nothing is
// kept here between builds, so each build makes its objects afresh in the scene it is given.
GameObject* Model(Scene& scene, const char* name, const char* model, glm::vec3 at, glm::vec3 scale = {1, 1, 1},
                  float yaw = 0, glm::vec4 colour = {0, 0, 0, 0}) {
  GameObject* o = scene.CreateObject(name);
  o->transform.localPosition = at;
  o->transform.localScale = scale;
  o->transform.SetLocalEulerAngles({0, yaw, 0});
  o->AddComponent<ModelRenderer>()->SetModel(model, colour);
  return o;
}

// Goes through Model first, since the look rules are added to the renderer that Model attaches.
// The pose is one Animator bool set to true; DesktopSession's parameter lookup starts at the
// object itself, so this Animator answers before a parent's would.
GameObject* Actor(Scene& scene, const char* name, const char* model, glm::vec3 at, float yaw, const char* parameter,
                  glm::vec4 colour = {0, 0, 0, 0}) {
  GameObject* o = Model(scene, name, model, at, {1, 1, 1}, yaw, colour);
  o->GetComponent<ModelRenderer>()->AddActorLookRules();
  o->AddComponent<Animator>()->SetBool(parameter, true);
  return o;
}

void BuildStreet(Scene& s) {
  Model(s, "Ground", "Ground", {0, 0, 0}, {120, 1, 120});
  // The road is the ground model again, narrowed to 8 and tinted. It is raised by 0.01 because two
  // surfaces at the same height would flicker against each other in the depth test.
  Model(s, "Road", "Ground", {0, 0.01f, 0}, {8, 1, 120}, 0, {0.3f, 0.3f, 0.32f, 1});
  for (int i = 0; i < 6; ++i) {
    // Rows run from z = -10 to z = 50 in steps of 12.
    float z = -10.0f + i * 12.0f;
    // The remainders by 3 and by 2 pair up differently in all six rows, so no two rows share a
    // tone: row 4 gets 0.75 and 0.62, row 5 gets 0.8 and 0.68.
    glm::vec4 tone{0.7f + 0.05f * (i % 3), 0.62f + 0.06f * (i % 2), 0.55f, 1};
    Model(s, "Building", "Building", {-12, 0, z}, {8, 6 + 3.0f * (i % 3), 9}, 90, tone);
    // The right side is shifted 5 along z and cycles its height scale by 4 instead of 3, so the
    // two sides do not mirror each other. In row 5 the left scale is 12 and the right one 7.
    Model(s, "Building", "Building", {12, 0, z + 5}, {8, 5 + 2.0f * (i % 4), 9}, -90, tone);
    Model(s, "Tree", "Tree", {-6, 0, z + 6}, {1, 1, 1});
    Model(s, "Lamp", "Lamp", {5, 0, z});
  }
  Model(s, "Car", "Car", {2, 0, 18}, {1, 1, 1}, 10);
  Model(s, "Crate", "Crate", {-3.5f, 0, 10}, {0.8f, 0.8f, 0.8f});
  Model(s, "MetalDetector", "MetalDetector", {0, 0, 26});
}

void BuildUi(Scene& s, GameObject* dog, GameObject* criminal) {
  GameObject* canvasObject = s.CreateObject("Canvas");
  canvasObject->AddComponent<UiCanvas>();
  GameObject* bar = s.CreateObject("TimerBar", canvasObject);
  auto* barRect = bar->AddComponent<UiRect>();
  barRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f}).SetSize({620, 56}).SetPosition({0, -60});
  bar->AddComponent<UiImage>()->color = {0, 0, 0, 0.55f};
  GameObject* fill = s.CreateObject("TimerFill", bar);
  // The anchors span the whole bar, so the size is relative to it: -12 leaves a fill of 608 by 44
  // inside the 620 by 56 bar.
  fill->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({-12, -12});
  auto* fillImage = fill->AddComponent<UiImage>();
  fillImage->color = {0.95f, 0.75f, 0.15f, 1};
  fillImage->fillMethod = UiImage::FillMethod::Horizontal;
  fillImage->SetFillAmount(0.65f);
  GameObject* label = s.CreateObject("Title", canvasObject);
  label->AddComponent<UiRect>()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f}).SetSize({900, 80}).SetPosition({0, -140});
  auto* text = label->AddComponent<UiText>();
  text->text = "Catch the running man!";
  text->fontSize = 48;
  text->color = {1, 1, 1, 1};

  GameObject* mapObject = s.CreateObject("Minimap");
  auto* map = mapObject->AddComponent<MinimapOverlay>();
  map->SetTarget(&dog->transform);
  criminal->AddComponent<MinimapMarker>();
}

}  // namespace

// Takes two build indices, buildIndex and the one after it, so both must be free in the loader.
// DesktopSession passes 1000, which gives 1000 and 1001.
void RegisterDesktopPreviewScene(SceneLoader& loader, int buildIndex) {
  loader.Register("ModelPreview", buildIndex, [](SceneBuild& build) {
    // The step holds a reference to build, not a copy, so build has to stay alive until the step
    // has run.
    build.Step([&build] {
      Scene& s = build.scene();
      BuildStreet(s);
      GameObject* dog = Actor(s, "Dog", "Dog", {0, 0, 4}, 0, "Run");
      GameObject* criminal = Actor(s, "Criminal", "Criminal", {1.5f, 0, 14}, 180, "Run");
      criminal->tag = "SuspeciousMan";
      Actor(s, "Officer", "Officer", {-2.5f, 0, 11}, 160, "Aim");
      Actor(s, "Busted", "Criminal", {3.2f, 0, 9}, 200, "Busted", {0.6f, 0.4f, 0.1f, 1});
      Actor(s, "Barker", "Dog", {-1.8f, 0, 7}, 40, "Bark", {0.15f, 0.12f, 0.1f, 1});
      Model(s, "Bag", "Bag", {-1.2f, 0, 12});
      Model(s, "Arrow", "Arrow", {0, 2.2f, 4}, {1.3f, 1.3f, 1.3f});
      GameObject* cam = s.CreateObject("DogCamera");
      cam->transform.localPosition = {0, 3.2f, -3.5f};
      // The position is set before LookAt, because the direction to the target depends on where
      // the camera stands.
      cam->transform.LookAt({0, 1.0f, 10});
      cam->AddComponent<Camera>();
      BuildUi(s, dog, criminal);
    });
  });
  // The figures up close, side on: the four breeds (standing, running,
  // barking, lunging), the three roles, and the street's props.
  loader.Register("ModelLineup", buildIndex + 1, [](SceneBuild& build) {
    build.Step([&build] {
      Scene& s = build.scene();
      Model(s, "Ground", "Ground", {0, 0, 0}, {80, 1, 80}, 0, {0.42f, 0.44f, 0.4f, 1});
      const char* dogs[] = {"Dog1", "Dog2", "Dog3", "Dog4"};
      const char* poses[] = {"Idle", "Run", "Bark", "Attack"};
      // Names and poses are paired by index, so both arrays need four entries. The dogs stand 1.8
      // apart and centred on x = 0: 2.7, 0.9, -0.9, -2.7.
      for (int i = 0; i < 4; ++i)
        Actor(s, dogs[i], dogs[i], {2.7f - 1.8f * static_cast<float>(i), 0, 0}, 90, poses[i]);
      Actor(s, "Officer", "Officer", {1.8f, 0, 3.0f}, 200, "Aim");
      Actor(s, "Criminal", "Criminal", {0.0f, 0, 3.2f}, 90, "Run");
      Actor(s, "Civilian", "Civilian", {-1.8f, 0, 3.0f}, 160, "Idle");
      Model(s, "Bench", "Bench", {-3.8f, 0, 4.5f}, {1, 1, 1}, 180);
      Model(s, "Bin", "Bin", {-5.0f, 0, 4.5f});
      Model(s, "Lamp", "Lamp", {4.2f, 0, 5.0f}, {1, 1, 1}, 180);
      Model(s, "Car", "Car", {6.5f, 0, 8.0f}, {1, 1, 1}, 60);
      Model(s, "Tree", "Tree", {-7.0f, 0, 9.0f});
      GameObject* cam = s.CreateObject("DogCamera");
      cam->transform.localPosition = {0, 1.6f, -5.2f};
      cam->transform.LookAt({0, 0.7f, 1.5f});
      cam->AddComponent<Camera>();
    });
  });
}

}  // namespace hl
