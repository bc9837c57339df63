// Layout in canvas units of a 1920 x 1080 screen: the game's title over a
// dark splash, and the consent panel over it on the first run, its buttons
// taller on a phone's small screen (see UiRect::SetCompact).
#include "scenes/StartUpScene.h"

#include "ads/AdsLoader.h"
#include "ads/AdsRunner.h"
#include "notify/NotifyRunner.h"
#include "loading/Loading.h"
#include "startup/PrivacyWork.h"
#include "startup/SplashProgress.h"
#include "sound/SoundManagerRunner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "scenes/SceneUi.h"
#include "state/ProgressRunner.h"

namespace hl {

using namespace sceneui;

namespace {

// Builds the two scenes that come before the menu, both on the same splash layout. The start-up
// scene creates the long-lived objects, draws the splash and lays a consent panel over it;
// PrivacyWork on that panel decides whether to show it and starts the timed move to the loading
// scene. The loading scene repeats the splash with another subtitle and leaves the next step to
// its Loading component. Layout is deferred: registering a scene stores a function that adds a
// build step.
void Splash(Scene& scene, const char* canvasName, const char* subtitle) {
  GameObject* canvas = Canvas(scene, canvasName);
  GameObject* back = Stretched(scene, canvas, "Splash");
  Image(back, {0.05f, 0.07f, 0.12f, 1.0f});
  Text(Element(scene, back, "Title", {0.5f, 0.5f}, {0, 140}, {1400, 200}), "HOUNDLINE", 150.0f,
       {0.95f, 0.75f, 0.1f, 1.0f});
  Text(Element(scene, back, "Subtitle", {0.5f, 0.5f}, {0, 0}, {1400, 90}), subtitle, 48.0f);
  // The fixed wait, shown filling.
  GameObject* track = Element(scene, back, "SplashBarBack", {0.5f, 0.5f}, {0, -120}, {900, 30});
  Image(track, {1.0f, 1.0f, 1.0f, 0.2f}, false);
  UiImage* bar = Image(Stretched(scene, track, "SplashBar"), kButton, false);
  // The bar has its full size from the start; its fill amount, beginning at 0, decides how much of
  // it shows, so progress needs no resizing of the rectangle.
  bar->fillMethod = UiImage::FillMethod::Horizontal;
  bar->SetFillAmount(0.0f);
  back->AddComponent<SplashProgress>()->bar = bar;
}

}  // namespace

void CreateLongLivedObjects(World& world) {
  CreateGameManagerObject(world);
  CreateSoundManagerObject(world);
  CreateAdsObjects(world);
  CreatePushNotificationsObject(world);
}

void RegisterStartUpScene(World& world, int buildIndex) {
  Application& app = world.app();
  // The callback keeps a reference to the application, which must outlive it. A value is stored as
  // the original text only after it parses; the parsed list is thrown away, because
  // PrivacyWork::DocumentLinks parses the text again when it needs a link.
  app.RegisterSetting(
      PrivacyWork::kLinksSetting,
      [&app](const std::string& value) {
        std::vector<std::string> links;
        if (!PrivacyWork::ParseDocumentLinks(value, links)) {
          Log::Error(std::string(PrivacyWork::kLinksSetting) + ": want six http(s) links separated by spaces");
          return false;
        }
        app.SetString(PrivacyWork::kLinksSetting, value);
        return true;
      },
      "the privacy documents of the accounts None to Kestrel_Forge, six links separated by spaces");
  world.scenes().Register(kStartUpSceneName, buildIndex, [](SceneBuild& build) {
    build.Step([&build] {
      Scene& scene = build.scene();
      // A real start brings the long-lived objects here.
      CreateLongLivedObjects(build.world());
      Splash(scene, "SplashCanvas", "Police dog missions");

      // Sorting order 5 puts this canvas above the splash, whose canvas keeps the default 0.
      GameObject* canvas = Canvas(scene, "PrivacyCanvas", 5);
      // The panel covers the splash; its dialog sits in the middle.
      GameObject* panel = Stretched(scene, canvas, "PrivacyPanel");
      Image(panel, {0.0f, 0.0f, 0.0f, 0.55f});
      GameObject* dialog = Element(scene, panel, "PrivacyDialog", {0.5f, 0.5f}, {0, 0}, {1300, 760});
      Image(dialog, {0.08f, 0.1f, 0.16f, 1.0f});
      Text(Element(scene, dialog, "PrivacyTitle", {0.5f, 1.0f}, {0, -90}, {1100, 110}), "Your privacy", 70.0f);
      Text(Element(scene, dialog, "PrivacyText", {0.5f, 0.5f}, {0, 80}, {1150, 260}),
           "We use your data to show ads and to improve the game. Read our privacy policy to learn more; "
           "by pressing Accept you agree to it.",
           40.0f);
      // PrivacyWork treats the object it sits on as the panel to hide, so it goes on the
      // full-screen panel and not on the dialog, and the dimming disappears together with the
      // dialog.
      auto* privacy = panel->AddComponent<PrivacyWork>();
      // PrivacyWork reads the account in OnStart, so it must be set here while the scene is being
      // built.
      privacy->SelectedAccountName = PrivacyWork::AccountName::Tern_Hollow;
      Compact(Button(scene, dialog, "PrivacyPolicyButton", "PRIVACY POLICY", {0.5f, 0.0f}, {-260, 130}, {460, 120},
                     privacy, "VisitWeb")->gameObject(),
              {0.5f, 0.0f}, {-260, 120}, {460, 150});
      Compact(Button(scene, dialog, "AcceptButton", "ACCEPT", {0.5f, 0.0f}, {260, 130}, {460, 120}, privacy,
                     "AcceptPrivacy")->gameObject(),
              {0.5f, 0.0f}, {260, 120}, {460, 150});
    });
  });
}

void RegisterLoadingScene(World& world, int buildIndex) {
  world.scenes().Register(kLoadingSceneName, buildIndex, [](SceneBuild& build) {
    build.Step([&build] {
      Scene& scene = build.scene();
      Splash(scene, "LoadingCanvas", "Loading...");
      scene.CreateObject("Loading")->AddComponent<Loading>();
    });
  });
}

}  // namespace hl
