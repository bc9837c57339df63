// The services' runner commands and targets over a small menu scene.
#include "platform/runner/ServiceRunnerCommands.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/TestHttpServer.h"
#include "platform/runner/ScenarioRunner.h"
#include "platform/storage/AnalyticsEvents.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Toasts.h"
#include "platform/ui/TweenService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiText.h"

namespace hl {
namespace {

// Plays scripts against a small menu and reads back what the services recorded. MenuStub is what
// the controls call: play records an event, shows a toast and opens a link, the slider sets a
// mixer value, and opening the pop-up starts a tween. BuildMenu wires the controls to it by
// operation name, so those names must match the ones bound in Describe. RunMenu plays a script in
// a new runner and returns its status and text, which the tests compare exactly. The last test
// also fetches remote settings from a local HTTP server.
class MenuStub : public Component {
  HL_COMPONENT(MenuStub)
 public:
  UiSlider* music = nullptr;
  GameObject* popUp = nullptr;
  void OnPlay() {
    AnalyticsEvents::Of(world()).CustomEvent("PlayPressed");
    Toasts::Of(world()).Show("No Internet Available");
    world().app().OpenURL("https://store.example/details?id=houndline");
  }
  // Reads the slider when called, so the slider must hold its new value before it runs its
  // operations. After `slide MusicSlider 0.25` the mixer then reads 0.25 too.
  void OnMusic() { AudioSystem::Of(world()).GameMixer().SetFloat("musicVolume", music->value()); }
  // Takes 0.3 seconds, so one tween is running right after the call and none is left after
  // `advance 0.5`.
  void OpenPopUp() { TweenService::Of(world()).ScaleTo(*popUp, glm::vec3(1.0f), 0.3f); }
  void Describe(OpBinder& b) override {
    b.Op("OnPlay", &MenuStub::OnPlay);
    b.Op("OnMusic", &MenuStub::OnMusic);
    b.Op("OpenPopUp", &MenuStub::OpenPopUp);
  }
};

void BuildMenu(SceneBuild& build) {
  build.Step([&build] {
    Scene& s = build.scene();
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<UiCanvas>();
    auto* menu = s.CreateObject("Menu")->AddComponent<MenuStub>();
    GameObject* play = s.CreateObject("PlayButton", canvas);
    play->AddComponent<UiRect>();
    play->AddComponent<UiButton>()->AddOperation(menu, "OnPlay");
    GameObject* locked = s.CreateObject("LockedButton", canvas);
    // Active but not pressable, while the next button is inactive. The tap command gives each its
    // own refusal.
    locked->AddComponent<UiButton>()->interactable = false;
    GameObject* hidden = s.CreateObject("HiddenButton", canvas);
    hidden->AddComponent<UiButton>();
    hidden->SetActive(false);
    menu->popUp = s.CreateObject("PopUp", canvas);
    // The pop-up stays active and is hidden by scale alone. Its close button shares the zero
    // scale, so a tap on it is refused until the tween has run.
    menu->popUp->transform.localScale = glm::vec3(0.0f);
    s.CreateObject("CloseButton", menu->popUp)->AddComponent<UiButton>();
    GameObject* slider = s.CreateObject("MusicSlider", canvas);
    menu->music = slider->AddComponent<UiSlider>();
    menu->music->SetRange(0.0f, 1.0f);
    menu->music->AddOperation(menu, "OnMusic");
    s.CreateObject("LoadingBar", canvas)->AddComponent<UiImage>()->SetFillAmount(0.25f);
    s.CreateObject("CashText", canvas)->AddComponent<UiText>()->text = "1200";
    // Nothing here calls play: the source starts with the scene, and audio.playing lists it by
    // clip name.
    auto* loop = s.CreateObject("MainBackgroundLoop")->AddComponent<AudioSource>();
    loop->clip = AudioClipLibrary::Get("MenuMusic");
    loop->loop = true;
    // Attack is left unset, and the script expects it to read as false, not to be refused.
    s.CreateObject("Dog")->AddComponent<Animator>()->SetBool("Bark", true);
  });
}

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

// No start line is added, so a script brings its own when it needs the scene, and messages number
// lines as the script has them.
RunResult RunMenu(const std::string& script) {
  GameHooks hooks;
  hooks.install = [](World& world) {
    InstallServices(world);
    world.scenes().Register("Menu", 0, BuildMenu);
  };
  hooks.extend = AddServiceRunnerCommands;
  ScenarioRunner runner(hooks, {});
  std::istringstream in(script);
  std::ostringstream out, err;
  int status = runner.Run(in, out, err);
  return {status, out.str(), err.str()};
}

// Reading events before and after the tap ties the event to the press. CloseButton can be tapped
// only because the advance let the pop-up grow. A remote value is held as text, so 2 prints in
// quotes, and a key that was not set prints null.
TEST(ServicesTest, TapSlideAndTheServiceTargetsPrintWhatHappened) {
  RunResult r = RunMenu(R"(start
get mixer.musicVolume
get events
tap PlayButton
slide MusicSlider 0.25
get mixer.musicVolume
get @MusicSlider.value
expect mixer.gameSound = 1
get toasts
get links
get events
call MenuStub.OpenPopUp
get tweens
advance 0.5
get tweens
tap CloseButton
get @LoadingBar.fill
get @CashText.text
get @LockedButton.interactable
remote set AdsAmount 2
get remote.AdsAmount
get remote.AdsSequence
get audio.playing
get anim.Dog.Bark
get anim.Dog.Attack
)");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "mixer.musicVolume = 1\n"
            "events = []\n"
            "mixer.musicVolume = 0.25\n"
            "@MusicSlider.value = 0.25\n"
            "toasts = [\"No Internet Available\"]\n"
            "links = [\"https://store.example/details?id=houndline\"]\n"
            "events = [\"PlayPressed\"]\n"
            "tweens = 1\n"
            "tweens = 0\n"
            "@LoadingBar.fill = 0.25\n"
            "@CashText.text = \"1200\"\n"
            "@LockedButton.interactable = false\n"
            "remote.AdsAmount = \"2\"\n"
            "remote.AdsSequence = null\n"
            "audio.playing = [\"MenuMusic\"]\n"
            "anim.Dog.Bark = true\n"
            "anim.Dog.Attack = false\n");
}

TEST(ServicesTest, TapTakesAnObjectPath) {
  RunResult r = RunMenu("start\ntap @Canvas/PlayButton\nget events\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "events = [\"PlayPressed\"]\n");
}

TEST(ServicesTest, RefusedLinesEndTheRunWithStatusTwoAndSayWhy) {
  struct Case {
    const char* line;
    const char* message;
  };
  // Once a target is found, the message repeats it as the script wrote it, with the @. A failed
  // path lookup names the path without it.
  const Case cases[] = {
      {"tap LockedButton", "tap: \"LockedButton\" is not pressable"},
      {"tap HiddenButton", "tap: \"HiddenButton\" is inactive"},
      {"tap CloseButton", "tap: \"CloseButton\" is scaled to 0"},
      {"tap Nobody", "tap: no object named \"Nobody\""},
      {"tap LoadingBar", "tap: \"LoadingBar\" has no button"},
      {"slide PlayButton 1", "slide: \"PlayButton\" has no slider"},
      {"slide MusicSlider loud", "\"loud\" is not a number"},
      {"get mixer.volume", "no mixer exposes \"volume\""},
      {"get @PlayButton.text", "object \"PlayButton\" has no text"},
      {"remote get AdsAmount", "remote set KEY VALUE"},
      {"get anim.Menu.Bark", "\"Menu\" has no animator"},
      {"tap @Canvas/LockedButton", "tap: \"@Canvas/LockedButton\" is not pressable"},
      {"tap @Canvas/Nobody", "no object at \"Canvas/Nobody\""},
      {"tap @Canvas/CashText", "tap: \"@Canvas/CashText\" has no button"},
  };
  for (const Case& c : cases) {
    RunResult r = RunMenu(std::string("start\n") + c.line + "\n");
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.err, std::string("line 2: ") + c.message + "\n") << c.line;
  }
}

// Remote settings are fetched over HTTP when the address is set; the
// downloads a run made are readable, and the fetch interval is a setting.
TEST(ServicesTest, RemoteAddressFetchesAndNetRequestsListsTheDownloads) {
  test::TestHttpServer server;
  server.Serve("/rc.json", R"({"AdsAmount": 3})");
  // The interval is set before the address because setting the address starts the download: the
  // next line already reads one in flight. A frame later none is, and the address is listed. No
  // scene is started for this.
  RunResult r = RunMenu("get net.requests\nsetting remote.minFetchInterval 0\nsetting remote.address " +
                        server.Url("/rc.json") + "\nget net.inflight\nframes 1\nget net.inflight\nget net.requests\n"
                        "setting remote.minFetchInterval soon\n");
  EXPECT_EQ(r.status, 2) << r.err;  // the bad interval is refused
  // What was printed before the refused last line is kept.
  EXPECT_EQ(r.out, "net.requests = []\nnet.inflight = 1\nnet.inflight = 0\nnet.requests = [\"" + server.Url("/rc.json") +
                       "\"]\n");
  // The server's own count confirms the list: one download, even with the interval at 0.
  EXPECT_EQ(server.Requests("/rc.json"), 1);
}

}  // namespace
}  // namespace hl
