// Billboard layout, in metres: a 4.2 x 2.6 board 1.2 m off the ground, the
// image on the left half, the icon and texts on the right.
#include "scenes/NativeAdBillboard.h"

#include <string>

#include "ads/AdmobNativeAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/TextMesh.h"

#ifndef HOUNDLINE_ASSETS_DIR
#define HOUNDLINE_ASSETS_DIR "assets"
#endif

namespace hl {

namespace {

// The macro is wrapped in std::string first because two character pointers cannot be joined with
// +.
std::string Picture(const char* name) { return std::string(HOUNDLINE_ASSETS_DIR) + "/billboard/" + name; }

GameObject* Make(Scene& scene, const std::string& name, GameObject* parent, glm::vec3 at) {
  GameObject* o = scene.CreateObject(name, parent);
  o->transform.localPosition = at;
  return o;
}

// Position is relative to the board's centre, not the ground. The board has no scale of its own,
// so height and width stay in the billboard's metres.
TextMesh* Text(Scene& scene, GameObject* board, const std::string& name, glm::vec3 at, const std::string& text,
               float height, float width, glm::vec4 colour, bool bold = false) {
  auto* t = Make(scene, name, board, at)->AddComponent<TextMesh>();
  t->text = text;
  t->height = height;
  t->width = width;
  t->colour = colour;
  t->bold = bold;
  return t;
}

}  // namespace

// Everything hangs under one root that also carries the returned component, so a caller can scale
// or move the whole billboard through its gameObject(), as the menu does with 0.8. The readable
// side faces local +z; yaw turns it from there.
AdmobNativeAd* BuildNativeAdBillboard(Scene& scene, GameObject* parent, glm::vec3 at, float yaw) {
  GameObject* root = Make(scene, "NativeAdBillboard", parent, at);
  root->transform.SetLocalEulerAngles({0.0f, yaw, 0.0f});
  // Each post is centred at 1.0 with height 2.0, so it runs from the ground to 2.0 and overlaps
  // the backing, whose lower edge is at 2.5 - 1.4 = 1.1.
  for (float x : {-1.7f, 1.7f}) {
    auto* post = Make(scene, "Post", root, {x, 1.0f, -0.1f})->AddComponent<ModelRenderer>();
    post->SetShape(ModelShape::Cylinder, {0.15f, 2.0f, 0.15f}, {0.3f, 0.3f, 0.32f, 1.0f});
  }
  GameObject* board = Make(scene, "Board", root, {0.0f, 2.5f, 0.0f});
  // The backing is pushed back by 0.08; with half its depth, 0.06, its front face lies at z -0.02.
  // Pictures at z 0 therefore stay in front of it instead of sharing its plane.
  board->AddComponent<ModelRenderer>()->SetShape(ModelShape::Box, {4.4f, 2.8f, 0.12f}, {0.12f, 0.14f, 0.2f, 1.0f},
                                                 {0.0f, 0.0f, -0.08f});
  const glm::vec4 white{1.0f}, grey{0.75f, 0.78f, 0.85f, 1.0f};

  // Created before the parts, since the stars below read their starting colour from it and each
  // part is handed to it as it is made.
  auto* ad = root->AddComponent<AdmobNativeAd>();
  // Spans x -2.05 to -0.05, leaving 0.1 before the icon's left edge at 0.05.
  GameObject* image = Make(scene, "NativeImage", board, {-1.05f, 0.0f, 0.0f});
  auto* imageRenderer = image->AddComponent<ModelRenderer>();
  imageRenderer->SetShape(ModelShape::Plane, {2.0f, 2.4f, 1.0f}, white);
  imageRenderer->SetTexture(ModelRenderer::kMainTextureSlot, Picture("image.png"));
  ad->ArrayTexture.push_back(image);

  auto* icon = Make(scene, "NativeIcon", board, {0.45f, 0.75f, 0.0f})->AddComponent<ModelRenderer>();
  icon->SetShape(ModelShape::Plane, {0.8f, 0.8f, 1.0f}, white);
  icon->SetTexture(ModelRenderer::kMainTextureSlot, Picture("icon.png"));
  ad->IconRenderer = icon;

  // Between the icon (to 0.85) and the board's edge (2.2).
  ad->Title = Text(scene, board, "NativeTitle", {1.5f, 0.78f, 0.01f}, "Your ad here", 0.24f, 1.15f, white, true);
  ad->Store = Text(scene, board, "NativeStore", {1.0f, -0.05f, 0.01f}, "", 0.18f, 1.6f, grey);
  for (int i = 0; i < 5; ++i) {
    // Centres run from x 0.35 to 1.55; a 0.3 step with 0.22 wide stars leaves gaps of 0.08.
    auto* star = Make(scene, "NativeStar" + std::to_string(i + 1), board, {0.35f + 0.3f * i, 0.25f, 0.02f})
                     ->AddComponent<ModelRenderer>();
    star->SetShape(ModelShape::Sphere, {0.22f, 0.22f, 0.06f}, ad->StarInactiveColor);
    ad->Stars.push_back(star);
  }
  auto* button = Make(scene, "NativeButton", board, {1.0f, -0.75f, 0.01f})->AddComponent<ModelRenderer>();
  button->SetShape(ModelShape::Box, {1.6f, 0.5f, 0.04f}, {0.1f, 0.55f, 0.95f, 1.0f});
  // The button's front face is at z 0.01 + 0.02 = 0.03, so the label at 0.05 must stay ahead of it
  // to be seen.
  ad->ButtonTitle = Text(scene, board, "NativeButtonTitle", {1.0f, -0.75f, 0.05f}, "INSTALL", 0.24f, 1.4f, white, true);
  return ad;
}

void RegisterBillboardPreviewScene(SceneLoader& loader, int buildIndex) {
  loader.Register("BillboardPreview", buildIndex, [](SceneBuild& build) {
    build.Step([&build] {
      Scene& scene = build.scene();
      // Half the 0.1 thickness below zero puts the top at y 0, where the posts begin.
      auto* ground = Make(scene, "Ground", nullptr, {0.0f, -0.05f, 0.0f})->AddComponent<ModelRenderer>();
      ground->SetShape(ModelShape::Box, {30.0f, 0.1f, 30.0f}, {0.35f, 0.55f, 0.3f, 1.0f});
      BuildNativeAdBillboard(scene, nullptr, {0.0f, 0.0f, 0.0f}, 0.0f);
      // On the +z side because the board is built with yaw 0; from -z the view would show its
      // back.
      GameObject* eye = Make(scene, "Camera", nullptr, {0.0f, 2.4f, 6.5f});
      eye->AddComponent<Camera>();
      eye->transform.LookAt({0.0f, 2.4f, 0.0f});
    });
  });
}

}  // namespace hl
