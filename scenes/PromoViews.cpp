// Layouts of the cross-promotion views, in canvas units of a 1920 x 1080
// screen.
#include "scenes/PromoViews.h"

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/RenderImageFile.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/video/VideoPlayback.h"
#include "promo/MoreAppsList.h"
#include "promo/PromoRunner.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/VideoCrossPromotionHandler.h"

#ifndef HOUNDLINE_ASSETS_DIR
#define HOUNDLINE_ASSETS_DIR "assets"
#endif

namespace hl {
namespace {

const glm::vec4 kPanel{0.07f, 0.09f, 0.15f, 0.92f};
const glm::vec4 kInstall{0.25f, 0.75f, 0.35f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

GameObject* Element(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<UiRect>()->SetAnchors(anchor, anchor).SetSize(size).SetPosition(position);
  return o;
}

GameObject* Stretched(Scene& scene, GameObject* parent, const std::string& name) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
  return o;
}

UiImage* Image(GameObject* o, glm::vec4 colour) {
  auto* image = o->AddComponent<UiImage>();
  image->color = colour;
  return image;
}

UiText* Text(GameObject* o, std::string text, float size, glm::vec4 colour = kWhite) {
  auto* t = o->AddComponent<UiText>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = colour;
  return t;
}

UiButton* Button(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 colour = kInstall) {
  GameObject* o = Element(scene, parent, name, anchor, position, size);
  Image(o, colour);
  auto* b = o->AddComponent<UiButton>();
  Text(Stretched(scene, o, name + "Label"), label, 34.0f);
  return b;
}

// A picture that shows what the player on the same object draws.
VideoPlayback* PlayerOn(GameObject* o, UiImage* image) {
  auto* p = o->AddComponent<VideoPlayback>();
  image->texture = p->texture();
  return p;
}

}  // namespace

VideoCrossPromotionHandler* CreateVideoPromotion(Scene& scene, GameObject* parent) {
  World& world = *World::Current();
  GameObject* o = scene.CreateObject("VideoCrossPromotion", parent);
  auto* h = o->AddComponent<VideoCrossPromotionHandler>();
  h->configFileUrl = PromoRunner::VideoAddress(world);
  h->logOn = PromoRunner::LogOn(world);
  h->AccountURL = PromoRunner::AccountAddress(world);
  const std::string builtIn = std::string(HOUNDLINE_ASSETS_DIR) + "/promo/builtin/";
  h->LbwVideo = std::make_shared<VideoClip>(VideoClip{"LbwVideo", builtIn + "LbwVideo.mp4"});
  h->LbwIcon = RenderImageFile::LoadTexture(builtIn + "LbwIcon.png");
  return h;
}

GameObject* BuildHomePromotion(Scene& scene, GameObject* parent, VideoCrossPromotionHandler* h, glm::vec2 anchor,
                               glm::vec2 position) {
  GameObject* panel = Element(scene, parent, "HomePromo", anchor, position, {460.0f, 420.0f});
  Image(panel, kPanel);
  h->HomeAdGameNameText =
      Text(Element(scene, panel, "HomePromoTitle", {0.5f, 1.0f}, {0.0f, -35.0f}, {420.0f, 50.0f}), "", 32.0f);
  GameObject* video = Element(scene, panel, "HomePromoVideo", {0.5f, 1.0f}, {0.0f, -190.0f}, {420.0f, 236.0f});
  UiImage* picture = Image(video, kWhite);
  h->CrossPromoVideoPlayer = PlayerOn(video, picture);
  h->HomePlayButton = Button(scene, panel, "HomePromoInstall", "Install", {0.5f, 0.0f}, {0.0f, 55.0f}, {200.0f, 70.0f});
  return panel;
}

GameObject* BuildLoadingPromotion(Scene& scene, GameObject* parent, VideoCrossPromotionHandler* h, glm::vec2 anchor,
                                  glm::vec2 position) {
  GameObject* panel = Element(scene, parent, "LoadingPromo", anchor, position, {760.0f, 560.0f});
  Image(panel, kPanel);
  GameObject* video = Element(scene, panel, "LoadingPromoVideo", {0.5f, 1.0f}, {0.0f, -200.0f}, {700.0f, 380.0f});
  UiImage* picture = Image(video, kWhite);
  h->LoadingVideoImage = picture;
  h->LoadingPromoVideoPlayer = PlayerOn(video, picture);
  h->IconImage = Image(Element(scene, panel, "LoadingPromoIcon", {0.0f, 0.0f}, {80.0f, 80.0f}, {110.0f, 110.0f}), kWhite);
  h->LoadingGameNameText =
      Text(Element(scene, panel, "LoadingPromoTitle", {0.5f, 0.0f}, {-40.0f, 105.0f}, {360.0f, 56.0f}), "", 36.0f);
  h->AccountNameText = Text(Element(scene, panel, "LoadingPromoAccount", {0.5f, 0.0f}, {-40.0f, 55.0f}, {360.0f, 40.0f}),
                            "", 26.0f, {0.8f, 0.85f, 0.95f, 1.0f});
  h->LoadingPlayButton =
      Button(scene, panel, "LoadingPromoInstall", "Install", {1.0f, 0.0f}, {-110.0f, 80.0f}, {180.0f, 80.0f});
  return panel;
}

GameObject* BuildFullScreenPromotion(Scene& scene, GameObject* canvasParent, VideoCrossPromotionHandler* h) {
  // A canvas of its own, over every other one.
  GameObject* canvas = scene.CreateObject("FullScreenPromoCanvas", canvasParent);
  canvas->AddComponent<UiCanvas>()->sortingOrder = 100;
  GameObject* picture = Stretched(scene, canvas, "FullScreenPromo");
  UiImage* image = Image(picture, kWhite);
  picture->AddComponent<UiButton>();
  h->FullScreenVideoPromoImage = image;
  GameObject* player = scene.CreateObject("FullScreenPromoPlayer", canvas);
  h->FullScreenPromoPlayer = player->AddComponent<VideoPlayback>();
  image->texture = h->FullScreenPromoPlayer->texture();
  h->FullScreenPromoSkipButton = Button(scene, canvas, "FullScreenPromoSkip", "Skip", {1.0f, 1.0f}, {-130.0f, -70.0f},
                                        {200.0f, 80.0f}, {0.1f, 0.1f, 0.1f, 0.8f});
  h->FullScreenAdCloseButton = Button(scene, canvas, "FullScreenPromoClose", "X", {1.0f, 1.0f}, {-70.0f, -70.0f},
                                      {90.0f, 90.0f}, {0.1f, 0.1f, 0.1f, 0.8f});
  h->FullScreenPromoSkipButton->AddOperation(h, "StopFullScreenVideoPromo");
  h->FullScreenAdCloseButton->AddOperation(h, "CloseFullScreenAd");
  picture->SetActive(false);
  h->FullScreenPromoSkipButton->gameObject()->SetActive(false);
  h->FullScreenAdCloseButton->gameObject()->SetActive(false);
  return canvas;
}

SelfCrossPromotionHandler* BuildMoreAppsPage(Scene& scene, GameObject* parent, glm::vec2 anchor, glm::vec2 position) {
  World& world = *World::Current();
  GameObject* page = Element(scene, parent, "MoreAppsPage", anchor, position, {780.0f, 960.0f});
  Image(page, kPanel);
  auto* h = page->AddComponent<SelfCrossPromotionHandler>();
  h->configFileUrl = PromoRunner::MoreAppsAddress(world);
  h->logOn = PromoRunner::LogOn(world);
  Text(Element(scene, page, "MoreAppsHeading", {0.5f, 1.0f}, {-100.0f, -50.0f}, {520.0f, 70.0f}), "More games", 48.0f);
  h->Coins = Text(Element(scene, page, "MoreAppsCoins", {1.0f, 1.0f}, {-120.0f, -50.0f}, {200.0f, 60.0f}), "", 36.0f,
                  {1.0f, 0.85f, 0.3f, 1.0f});

  // The featured pick; shown once a descriptor download has succeeded.
  GameObject* featured = Element(scene, page, "MoreAppsFeatured", {0.5f, 1.0f}, {0.0f, -200.0f}, {740.0f, 200.0f});
  Image(featured, {1.0f, 1.0f, 1.0f, 0.12f});
  h->AdsCrossPro = featured;
  h->PromoImage = Image(Element(scene, featured, "MoreAppsIcon", {0.0f, 0.5f}, {100.0f, 0.0f}, {160.0f, 160.0f}), kWhite);
  h->Description = Text(Element(scene, featured, "MoreAppsTitle", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 80.0f}), "", 40.0f);
  h->PlayBtn = Button(scene, featured, "MoreAppsInstall", "Install", {1.0f, 0.5f}, {-110.0f, 0.0f}, {190.0f, 90.0f});

  GameObject* list = Element(scene, page, "MoreAppsList", {0.5f, 1.0f}, {0.0f, -640.0f}, {740.0f, 620.0f});
  auto* rows = list->AddComponent<MoreAppsList>();
  rows->Source = h;
  rows->RowHeight = 120.0f;
  rows->MaxRows = 5;
  return h;
}

}  // namespace hl
