// Layouts of the cross-promotion views, in canvas units of a 1920 x 1080
// screen; on a phone's small screen (see UiRect::SetCompact) their places
// grow and their controls take a larger share of them.
#include "scenes/PromoViews.h"

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/image/RenderImageFile.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/video/VideoPlayback.h"
#include "loading/LoadingManager.h"
#include "promo/MoreAppsList.h"
#include "promo/PromoRunner.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/VideoCrossPromotionHandler.h"
#include "scenes/SceneUi.h"

#ifndef HOUNDLINE_ASSETS_DIR
// Lays out the promotion views and stores their texts, pictures, players and buttons in the
// handler components that run them. The video handler has to exist before the home, loading and
// full-screen builders, since each of them fills its own fields in that one object. The more-apps
// page makes its own handler instead. Positions are mostly fractions of the place passed in, so a
// view follows whatever rectangle the scene gave it. The asset folder falls back to a relative
// path when the build does not define one.
#define HOUNDLINE_ASSETS_DIR "assets"
#endif

namespace hl {
namespace {

using sceneui::Element;
using sceneui::Image;
using sceneui::Stretched;
using sceneui::Text;

const glm::vec4 kPanel{0.07f, 0.09f, 0.15f, 0.92f};
const glm::vec4 kInstall{0.25f, 0.75f, 0.35f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Stretched over the place, as its only child of this name.
GameObject* Fill(Scene& scene, GameObject* place, const std::string& name) {
  GameObject* o = scene.CreateObject(name, place);
  // With anchors on opposite corners the size is added to the span between them, so zero means
  // exactly the size of the place.
  o->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
  return o;
}

// A box spanning fractions of its parent.
GameObject* Box(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 min, glm::vec2 max) {
  GameObject* o = scene.CreateObject(name, parent);
  // For example, {0.02, 0.8} to {0.98, 1.0} in a 460 x 300 place gives a strip of 441.6 x 60 units
  // along the top.
  o->AddComponent<UiRect>()->SetAnchors(min, max).SetSize({0, 0});
  return o;
}

// Fills the given place with the button and attaches no action; callers add theirs to the result.
// As the button is a child of its place, it can be hidden or the place resized without touching
// the other.
UiButton* Button(Scene& scene, GameObject* place, const std::string& name, const std::string& label, float size,
                 glm::vec4 colour = kInstall) {
  GameObject* o = Fill(scene, place, name);
  Image(o, colour);
  auto* b = o->AddComponent<UiButton>();
  Text(Stretched(scene, o, name + "Label"), label, size);
  return b;
}

// A picture that shows what the player on the same object draws.
VideoPlayback* PlayerOn(GameObject* o, UiImage* image) {
  auto* p = o->AddComponent<VideoPlayback>();
  // The picture takes the player's texture once, here, so the player has to be added first.
  image->texture = p->texture();
  return p;
}

}  // namespace

// Needs a current world, which is dereferenced without a check. The addresses and the log switch
// are copied from the settings at this moment, and the clip and icon come from the local assets
// folder.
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

GameObject* BuildHomePromotion(Scene& scene, GameObject* place, VideoCrossPromotionHandler* h) {
  GameObject* panel = Fill(scene, place, "HomePromo");
  Image(panel, kPanel);
  h->HomeAdGameNameText = Text(Box(scene, panel, "HomePromoTitle", {0.02f, 0.8f}, {0.98f, 1.0f}), "", 30.0f);
  GameObject* video = Box(scene, panel, "HomePromoVideo", {0.03f, 0.05f}, {0.68f, 0.8f});
  UiImage* picture = Image(video, kWhite);
  picture->pictureOnly = true;
  h->CrossPromoVideoPlayer = PlayerOn(video, picture);
  // The home place is a small panel of the menu.
  h->CrossPromoVideoPlayer->maxWidth = 854;
  h->CrossPromoVideoPlayer->maxHeight = 480;
  // The small video is itself a button. Its operation runs on the shared handler, so the
  // full-screen views must be built for the same handler as well.
  video->AddComponent<UiButton>()->AddOperation(h, "PlayFullScreenPromoVideo");
  GameObject* install = Box(scene, panel, "HomePromoInstallPlace", {0.71f, 0.3f}, {0.97f, 0.55f});
  // On a compact screen the control grows from 0.26 x 0.25 of the panel to 0.27 x 0.5, about twice
  // as tall. The span is set on the place, and the button stretched inside it follows.
  install->GetComponent<UiRect>()->SetCompactSpan({0.7f, 0.22f}, {0.97f, 0.72f});
  h->HomePlayButton = Button(scene, install, "HomePromoInstall", "Install", 24.0f);
  return panel;
}

GameObject* BuildLoadingPromotion(Scene& scene, GameObject* place, VideoCrossPromotionHandler* h) {
  GameObject* panel = Fill(scene, place, "LoadingPromo");
  Image(panel, kPanel);
  // The box spans 0.72 of the panel both ways, so it keeps the proportions of the place: 760 x 560
  // gives 547.2 x 403.2.
  GameObject* video = Box(scene, panel, "LoadingPromoVideo", {0.14f, 0.27f}, {0.86f, 0.99f});
  UiImage* picture = Image(video, kWhite);
  picture->pictureOnly = true;
  // The handler gets the picture as well as the player, since this one image serves for both a
  // still and the video.
  h->LoadingVideoImage = picture;
  h->LoadingPromoVideoPlayer = PlayerOn(video, picture);
  h->LoadingPromoVideoPlayer->maxWidth = 1280;
  h->LoadingPromoVideoPlayer->maxHeight = 720;
  h->IconImage = Image(Box(scene, panel, "LoadingPromoIcon", {0.02f, 0.02f}, {0.14f, 0.24f}), kWhite);
  h->IconImage->pictureOnly = true;
  h->LoadingGameNameText = Text(Box(scene, panel, "LoadingPromoTitle", {0.16f, 0.12f}, {0.72f, 0.25f}), "", 36.0f);
  h->AccountNameText = Text(Box(scene, panel, "LoadingPromoAccount", {0.16f, 0.02f}, {0.72f, 0.12f}), "", 26.0f,
                            {0.8f, 0.85f, 0.95f, 1.0f});
  GameObject* install = Box(scene, panel, "LoadingPromoInstallPlace", {0.75f, 0.04f}, {0.98f, 0.22f});
  install->GetComponent<UiRect>()->SetCompactSpan({0.74f, 0.01f}, {0.99f, 0.27f});
  h->LoadingPlayButton = Button(scene, install, "LoadingPromoInstall", "Install", 34.0f);
  // Until a promotion is chosen the control leads to the publisher's page.
  h->LoadingPlayButton->AddListener(h->AccountLink());
  return panel;
}

GameObject* BuildFullScreenPromotion(Scene& scene, GameObject* parent, VideoCrossPromotionHandler* h) {
  // A canvas of its own, over every other one.
  GameObject* canvas = scene.CreateObject("FullScreenPromoCanvas", parent);
  canvas->AddComponent<UiCanvas>()->sortingOrder = 100;
  GameObject* picture = Fill(scene, canvas, "FullScreenPromo");
  UiImage* image = Image(picture, kWhite);
  image->pictureOnly = true;
  // The whole picture is a button, so a tap outside the corner controls follows the account link.
  picture->AddComponent<UiButton>()->AddListener(h->AccountLink());
  h->FullScreenVideoPromoImage = image;
  // The player has an object of its own beside the picture, unlike the other two views. The
  // picture is switched off below, and a player on it would be switched off too.
  GameObject* player = scene.CreateObject("FullScreenPromoPlayer", canvas);
  h->FullScreenPromoPlayer = player->AddComponent<VideoPlayback>();
  image->texture = h->FullScreenPromoPlayer->texture();
  const glm::vec4 dark{0.1f, 0.1f, 0.1f, 0.8f};
  GameObject* skip = Element(scene, canvas, "FullScreenPromoSkipPlace", {1.0f, 1.0f}, {-130.0f, -70.0f}, {200.0f, 80.0f});
  sceneui::Compact(skip, {1.0f, 1.0f}, {-160.0f, -90.0f}, {260.0f, 140.0f});
  h->FullScreenPromoSkipButton = Button(scene, skip, "FullScreenPromoSkip", "Skip", 34.0f, dark);
  // This control overlaps the skip control in the top right corner, on normal and compact screens
  // alike, so the two are meant to be shown one at a time.
  GameObject* close = Element(scene, canvas, "FullScreenPromoClosePlace", {1.0f, 1.0f}, {-70.0f, -70.0f}, {90.0f, 90.0f});
  sceneui::Compact(close, {1.0f, 1.0f}, {-90.0f, -90.0f}, {140.0f, 140.0f});
  h->FullScreenAdCloseButton = Button(scene, close, "FullScreenPromoClose", "X", 34.0f, dark);
  h->FullScreenPromoSkipButton->AddOperation(h, "StopFullScreenVideoPromo");
  h->FullScreenAdCloseButton->AddOperation(h, "CloseFullScreenAd");
  picture->SetActive(false);
  // The button's object is hidden, not the place around it, so showing the control again means
  // activating the button's object.
  h->FullScreenPromoSkipButton->gameObject()->SetActive(false);
  h->FullScreenAdCloseButton->gameObject()->SetActive(false);
  return canvas;
}

SelfCrossPromotionHandler* BuildMoreAppsPage(Scene& scene, GameObject* place, int rows) {
  World& world = *World::Current();
  GameObject* page = Fill(scene, place, "MoreAppsPage");
  Image(page, kPanel);
  auto* h = page->AddComponent<SelfCrossPromotionHandler>();
  h->configFileUrl = PromoRunner::MoreAppsAddress(world);
  h->logOn = PromoRunner::LogOn(world);
  // The header, the featured pick and the list share the page's height. A
  // small page on a phone's screen shows the featured pick alone, with its
  // control large enough for a finger (the list's rows would not be).
  const float listTop = rows > 0 ? 0.62f : 0.0f;
  // The featured pick takes 0.72 of what the list leaves. With rows, that puts its top at 0.62 +
  // 0.38 * 0.72 = 0.8936 and leaves about a tenth of the page for the heading; without rows, its
  // top is at 0.72.
  const float featuredTop = listTop + (1.0f - listTop) * 0.72f;
  // A page without rows counts as small too and gets the compact layout.
  const bool small = rows <= 3;
  const float compactTop = 0.78f;
  GameObject* heading = Box(scene, page, "MoreAppsHeading", {0.02f, featuredTop}, {0.64f, 1.0f});
  Text(heading, "More games", rows > 3 ? 46.0f : 30.0f);
  GameObject* coins = Box(scene, page, "MoreAppsCoins", {0.64f, featuredTop}, {0.98f, 1.0f});
  h->Coins = Text(coins, "", rows > 3 ? 36.0f : 26.0f, {1.0f, 0.85f, 0.3f, 1.0f});

  // The featured pick; shown once a descriptor download has succeeded.
  GameObject* featured = Box(scene, page, "MoreAppsFeatured", {0.02f, listTop + 0.01f}, {0.98f, featuredTop});
  Image(featured, {1.0f, 1.0f, 1.0f, 0.12f});
  h->AdsCrossPro = featured;
  h->PromoImage = Image(Box(scene, featured, "MoreAppsIcon", {0.02f, 0.06f}, {0.2f, 0.94f}), kWhite);
  h->PromoImage->pictureOnly = true;
  GameObject* title = Box(scene, featured, "MoreAppsTitle", {0.22f, 0.0f}, {0.7f, 1.0f});
  h->Description = Text(title, "", rows > 3 ? 40.0f : 24.0f);
  GameObject* install = Box(scene, featured, "MoreAppsInstallPlace", {0.72f, 0.15f}, {0.98f, 0.85f});
  h->PlayBtn = Button(scene, install, "MoreAppsInstall", "Install", rows > 3 ? 30.0f : 22.0f);
  if (small) {
    heading->GetComponent<UiRect>()->SetCompactSpan({0.02f, compactTop}, {0.64f, 1.0f});
    coins->GetComponent<UiRect>()->SetCompactSpan({0.64f, compactTop}, {0.98f, 1.0f});
    // With the list hidden on a compact screen, the featured pick reaches from 0.02 up to 0.77,
    // just under the heading, which starts at 0.78.
    featured->GetComponent<UiRect>()->SetCompactSpan({0.02f, 0.02f}, {0.98f, compactTop - 0.01f});
    title->GetComponent<UiRect>()->SetCompactSpan({0.22f, 0.0f}, {0.66f, 1.0f});
    install->GetComponent<UiRect>()->SetCompactSpan({0.68f, 0.08f}, {0.98f, 0.92f});
  }
  // Until an application is picked the control leads to the publisher's page.
  h->PlayBtn->AddListener([&world] {
    // The link is looked up at each press, so a later change to the setting takes effect. The
    // account address is used when the setting is missing.
    world.app().OpenURL(world.app().GetString("PublisherPageLink", PromoRunner::AccountAddress(world)));
  });

  if (rows > 0) {
    GameObject* list = Box(scene, page, "MoreAppsList", {0.02f, 0.01f}, {0.98f, listTop});
    // The list has to go here because the compact featured pick spreads over its area.
    if (small) list->GetComponent<UiRect>()->HideWhenCompact();
    auto* rowsList = list->AddComponent<MoreAppsList>();
    rowsList->Source = h;
    rowsList->MaxRows = rows;
    // Row height in canvas units: the list's share of the place's height.
    float placeHeight = place->GetComponent<UiRect>() ? place->GetComponent<UiRect>()->sizeDelta.y : 600.0f;
    // A 960-unit place with 5 rows gives 960 * 0.61 / 5 = 117.12 units a row. The place needs a
    // fixed height for this, as a stretched one carries only an offset in its size. The enclosing
    // test for rows keeps the divisor above zero.
    rowsList->RowHeight = placeHeight * (listTop - 0.01f) / static_cast<float>(rows);
  }
  return h;
}

VideoCrossPromotionHandler* AttachPromotions(Scene& scene, GameObject* homePlace, GameObject* moreAppsPlace,
                                             GameObject* loadingPlace, LoadingManager* loader) {
  // A place's own placeholder label goes once the promotion fills it.
  auto clear = [](GameObject* place) {
    if (!place) return;
    // The label is found by the naming rule of place name plus "Label"; a place without such a
    // child is left as it is.
    if (GameObject* label = place->FindChild(place->name + "Label")) label->SetActive(false);
    // Only the alpha is cleared, so the image component stays on the place.
    if (auto* image = place->GetComponent<UiImage>()) image->color.a = 0.0f;
  };
  for (GameObject* place : {homePlace, moreAppsPlace, loadingPlace}) clear(place);
  VideoCrossPromotionHandler* video = CreateVideoPromotion(scene, nullptr);
  if (homePlace) BuildHomePromotion(scene, homePlace, video);
  if (loadingPlace) BuildLoadingPromotion(scene, loadingPlace, video);
  if (loader) loader->promotionHandler = video;
  // Built whichever places are given, because the handler's full-screen operation draws into these
  // views.
  BuildFullScreenPromotion(scene, nullptr, video);
  // Three rows is the largest count that still gets the small page's compact layout.
  if (moreAppsPlace) BuildMoreAppsPage(scene, moreAppsPlace, 3);
  return video;
}

}  // namespace hl
