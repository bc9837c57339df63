// The menu's settings pop-up (live volumes, quality cycle, save and back)
// and the stand-alone settings panel, with stored values in and out of
// their ranges.
#include <gtest/gtest.h>

#include <string>

#include "menu/MainView.h"
#include "menu/MenuFixture.h"
#include "menu/SettingsView.h"
#include "platform/audio/AudioRecordingBackend.h"
#include "platform/audio/AudioSystem.h"
#include "state/GameUtils.h"

namespace hl {
namespace {

using test::MenuWorld;

// Gives the mixer's music level as set through the sound manager, whether or not a voice is
// playing. MusicGain further down reads what the playing voice gets instead.
float Music(MenuWorld& m) { return SoundManager::Instance()->MixerValue(SoundManager::MusicVolumeParameter); }

// A stand-alone panel as a scene would lay it out: highlights hidden.
struct Panel {
  // The world that created these objects keeps them. The panel frees nothing, so it must not be
  // used once that world is gone.
  SettingsView* view = nullptr;
  // Order matters to the tests: 0 is the steering wheel, 1 the arrow buttons, 2 the joystick glow,
  // which is the one that tilt lights.
  GameObject* glows[3] = {};
};

// Builds the panel switched off, fills in its fields, then switches it on and steps a frame. A
// second call in the same world adds a fresh panel, which is how a test reopens the settings on
// what is stored.
Panel MakeSettingsView(MenuWorld& m) {
  Panel p;
  World& w = *m.world;
  GameObject* holder = w.CreateObject("SettingsViewHolder");
  // Stays inactive until the fields are set, so that the view does not wake up with null glows,
  // sliders and text.
  holder->SetActive(false);
  p.view = holder->AddComponent<SettingsView>();
  p.view->settingsPanel = w.CreateObject("settingsPanel", holder);
  const char* names[] = {"steeringWheelGlow", "arrowButtonsGlow", "joyStickGlow"};
  for (int i = 0; i < 3; ++i) {
    p.glows[i] = w.CreateObject(names[i], holder);
    // Hidden to begin with, so a glow found active later was switched on by the view.
    p.glows[i]->SetActive(false);
  }
  p.view->steeringWheelGlow = p.glows[0];
  p.view->arrowButtonsGlow = p.glows[1];
  p.view->joyStickGlow = p.glows[2];
  p.view->bgMusicVolume = w.CreateObject("bgMusicVolume", holder)->AddComponent<UiSlider>();
  p.view->soundVolume = w.CreateObject("soundVolume", holder)->AddComponent<UiSlider>();
  p.view->currency = w.CreateObject("currency", holder)->AddComponent<UiText>();
  holder->SetActive(true);
  // The callers read sliders, text and glows straight after this returns, so the view gets one
  // frame to fill them first.
  w.Step(MenuWorld::kFrame);
  return p;
}

TEST(SettingsTest, FirstRunValues) {
  MenuWorld m;
  MainView& v = m.view();
  m.Call("OnSettingsButtonClicked");
  // Nothing stored plays at full volume, and both panels' sliders say so.
  EXPECT_FLOAT_EQ(v.BgMusicVolume->value(), 1.0f);
  EXPECT_FLOAT_EQ(v.SoundVolume->value(), 1.0f);
  EXPECT_EQ(v.GraphicsText->text, "Medium");
  // Quality levels follow the order of the labels: Low is 0, Medium 1 and High 2.
  EXPECT_EQ(m.world->app().qualityLevel(), 1);
  Panel p = MakeSettingsView(m);
  EXPECT_FLOAT_EQ(p.view->bgMusicVolume->value(), 1.0f);
  EXPECT_FLOAT_EQ(p.view->soundVolume->value(), 1.0f);
  for (GameObject* g : p.glows) EXPECT_FALSE(g->activeSelf()) << "no control type chosen yet";
}

// What the backend is asked to play: the menu music's gain and the gain of
// the newest button click.
float MusicGain(MenuWorld& m) {
  // The cast is to a reference, so a backend that does not record throws here instead of passing
  // for silence.
  auto& rec = dynamic_cast<AudioRecordingBackend&>(AudioSystem::Of(*m.world).backend());
  for (auto& [id, v] : rec.voices())
    if (v.clip && v.clip->name() == "MenuMusic" && rec.IsPlaying(id)) return v.gain;
  // A gain of 0 is a valid answer for silent music, so "no menu music playing" needs a value
  // outside 0..1.
  return -1.0f;
}
// Does not ask whether the voice still plays, since a short click may already be over. The loop
// runs to the end and the last match wins, so it relies on voices() listing newer voices later.
float ClickGain(MenuWorld& m) {
  auto& rec = dynamic_cast<AudioRecordingBackend&>(AudioSystem::Of(*m.world).backend());
  float gain = -1.0f;
  for (auto& [id, v] : rec.voices())
    if (v.clip && v.clip->name() == "ButtonClick") gain = v.gain;
  return gain;
}

// The slider's position is the level the player hears: 0 is silent, 1 is
// full, and a first start (nothing stored) is audible with the sliders
// where the level is.
TEST(SettingsTest, TheSliderPositionIsTheLevelHeard) {
  MenuWorld m;
  MainView& v = m.view();
  m.Advance(0.5);
  m.Call("OnSettingsButtonClicked");
  m.Advance(0.5);
  EXPECT_FLOAT_EQ(v.BgMusicVolume->value(), 1.0f);
  EXPECT_FLOAT_EQ(v.SoundVolume->value(), 1.0f);
  EXPECT_FLOAT_EQ(MusicGain(m), 1.0f) << "a first start plays at full volume";
  struct Case {
    float position, gain;
  };
  // In the last case a gain of 0 and one of 0.00005 both fit the 1e-4 tolerance. What must not
  // happen is that a tiny position comes out loud or negative.
  for (Case c : {Case{0.0f, 0.0f}, Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.1f, 0.1f}, Case{0.00005f, 0.0f}}) {
    SCOPED_TRACE(c.position);
    ASSERT_TRUE(v.BgMusicVolume->Drag(c.position));
    ASSERT_TRUE(v.SoundVolume->Drag(c.position));
    // Comes after both drags, so the new click is played at the new level, while the music voice
    // has to follow the slider as it plays.
    m.Call("OnNextGraphicsButtonClick");  // a click on the sound group
    m.Advance(0.05);
    EXPECT_NEAR(MusicGain(m), c.gain, 1e-4);
    EXPECT_NEAR(ClickGain(m), c.gain, 1e-4);
  }
}

// The numbers differ on purpose: 0.2 is stored, 0.7 is dragged and dropped, 0.6 is saved, and 1
// would be the default. A wrong value therefore tells where it came from.
TEST(SettingsTest, BackDiscardsUnsavedVolumesAndSaveKeepsThem) {
  MenuWorld m([](World& w) { w.prefs().SetFloat(GameUtils::BG_MUSIC_VOLUME, 0.2f); });
  MainView& v = m.view();
  m.Advance(0.5);
  m.Call("OnSettingsButtonClicked");
  ASSERT_FLOAT_EQ(v.BgMusicVolume->value(), 0.2f);
  m.Advance(0.5);
  ASSERT_TRUE(v.BgMusicVolume->Drag(0.7f));
  EXPECT_FLOAT_EQ(Music(m), 0.7f) << "heard at once";
  // Leaves without saving. The drag had already changed the mixer, so closing has to put back the
  // stored 0.2.
  m.Back();
  EXPECT_FALSE(v.IsSettingsOn);
  EXPECT_FLOAT_EQ(Music(m), 0.2f) << "the stored volume is back";
  EXPECT_FLOAT_EQ(m.world->prefs().GetFloat(GameUtils::BG_MUSIC_VOLUME, -1), 0.2f);

  m.Call("OnSettingsButtonClicked");
  EXPECT_FLOAT_EQ(v.BgMusicVolume->value(), 0.2f) << "re-read from the store";
  m.Advance(0.5);
  ASSERT_TRUE(v.BgMusicVolume->Drag(0.6f));
  ASSERT_TRUE(v.SoundVolume->Drag(0.3f));
  // Setting a value and writing the store are counted apart, so the count must rise as well as the
  // values change.
  const int saves = m.world->prefs().SaveCount();
  m.Call("OnSaveSettingsButtonClick");
  EXPECT_FALSE(v.IsSettingsOn);
  EXPECT_FLOAT_EQ(m.world->prefs().GetFloat(GameUtils::BG_MUSIC_VOLUME, -1), 0.6f);
  EXPECT_FLOAT_EQ(m.world->prefs().GetFloat(GameUtils::SOUND_VOLUME, -1), 0.3f);
  EXPECT_GT(m.world->prefs().SaveCount(), saves);
  // Opening and leaving once more shows that back restores what is stored now, 0.6, and not the
  // 0.2 of the first opening.
  m.Call("OnSettingsButtonClicked");
  m.Back();
  EXPECT_FLOAT_EQ(Music(m), 0.6f);
}

// The buttons work from the label's own text, so the test can set any start. The cycle wraps at
// both ends: next after High is Low, previous before Low is High.
TEST(SettingsTest, TheQualityLabelCyclesBothWaysAndOtherTextsStay) {
  struct Case {
    const char* from;
    const char* next;
    const char* previous;
  };
  MenuWorld m;
  UiText* label = m.view().GraphicsText;
  for (Case c : {Case{"Low", "Medium", "High"}, Case{"Medium", "High", "Low"}, Case{"High", "Low", "Medium"},
                 Case{"Ultra", "Ultra", "Ultra"}}) {
    SCOPED_TRACE(c.from);
    label->text = c.from;
    m.Call("OnNextGraphicsButtonClick");
    EXPECT_EQ(label->text, c.next);
    // The next button has just changed the label, so the start is set again for the other
    // direction.
    label->text = c.from;
    m.Call("OnPreviousGraphicsButtonClick");
    EXPECT_EQ(label->text, c.previous);
  }
  // A text other than the three is not saved either.
  const int before = m.world->app().qualityLevel();
  // The label still reads "Ultra" from the last case, which has no level to store. The missing key
  // shows that no substitute was written either.
  m.Call("OnSaveSettingsButtonClick");
  EXPECT_EQ(m.world->app().qualityLevel(), before);
  EXPECT_FALSE(m.world->prefs().HasKey(GameUtils::QUALITY_LEVEL));
}

TEST(SettingsTest, AnUnsavedQualityIsDiscardedAndASavedOneAppliesAtOnceAndAtTheNextStart) {
  MenuWorld m;
  MainView& v = m.view();
  m.Call("OnSettingsButtonClicked");
  m.Call("OnNextGraphicsButtonClick");
  EXPECT_EQ(v.GraphicsText->text, "High");
  EXPECT_EQ(m.world->app().qualityLevel(), 1) << "not applied before saving";
  m.Back();
  m.Call("OnSettingsButtonClicked");
  EXPECT_EQ(v.GraphicsText->text, "Medium") << "the stored label again";
  m.Call("OnPreviousGraphicsButtonClick");
  m.Call("OnSaveSettingsButtonClick");
  EXPECT_EQ(m.world->app().qualityLevel(), 0);
  EXPECT_EQ(m.world->prefs().GetInt(GameUtils::QUALITY_LEVEL, -1), 0);
  // Changes the running level but not the store, so the 0 seen after the reload can have come from
  // the saved value alone.
  m.world->app().SetQualityLevel(2);
  // The load is carried out at the end of the frame, and the step then runs the new scene's first
  // frame. The view is fetched anew below because v belongs to the replaced scene.
  m.world->scenes().LoadScene(kMainMenuSceneName);
  m.world->ApplyEndOfFrame();
  m.world->Step(MenuWorld::kFrame);
  EXPECT_EQ(m.world->app().qualityLevel(), 0) << "applied at the next menu start";
  EXPECT_EQ(m.view().GraphicsText->text, "Low");
}

TEST(SettingsTest, StoredValuesOutsideTheirRangesAreReportedAndMadeSafe) {
  MenuWorld m([](World& w) {
    // Differs from the usual level 1, so falling back to the default would not pass for leaving
    // the level alone.
    w.app().SetQualityLevel(2);
    w.prefs().SetInt(GameUtils::QUALITY_LEVEL, 7);
    // Volumes are limited to 0..1, so 1.7 reads as 1 and the -0.5 below as 0. The quality of 7 is
    // ignored rather than limited to 2.
    w.prefs().SetFloat(GameUtils::BG_MUSIC_VOLUME, 1.7f);
    w.prefs().SetFloat(GameUtils::SOUND_VOLUME, -0.5f);
    w.prefs().SetInt(GameUtils::STEERING_CONTROL, 5);
    w.prefs().SetInt(GameUtils::TILT_CONTROL, 1);
  });
  MainView& v = m.view();
  EXPECT_TRUE(Log::Contains("stored graphics quality 7 is outside 0..2"));
  EXPECT_EQ(m.world->app().qualityLevel(), 2) << "the current quality stays";
  EXPECT_EQ(v.GraphicsText->text, "Medium") << "the label stays as the scene has it";
  EXPECT_FLOAT_EQ(v.BgMusicVolume->value(), 1.0f);
  EXPECT_FLOAT_EQ(v.SoundVolume->value(), 0.0f);
  EXPECT_TRUE(Log::Contains("stored volume \"_bgMusicVolume\""));
  // The control type is read by this panel, so its message can be looked for after the panel is
  // made.
  Panel p = MakeSettingsView(m);
  EXPECT_TRUE(Log::Contains("stored control type \"_steeringControl\" = 5"));
  EXPECT_FALSE(p.glows[0]->activeSelf());
  EXPECT_TRUE(p.glows[2]->activeSelf()) << "the valid choice behind it wins";
}

TEST(SettingsTest, TheStandAlonePanelStoresAControlTypeAndVolumesAtOnce) {
  MenuWorld m([](World& w) { w.prefs().SetInt(GameManager::CurrencyKey, 750); });
  Panel p = MakeSettingsView(m);
  EXPECT_EQ(p.view->currency->text, "750");
  const int clicks = m.Clicks();
  p.view->OnTiltButtonClick();
  EXPECT_EQ(m.Clicks(), clicks + 1);
  PreferenceStore& prefs = m.world->prefs();
  // A choice writes 1 to its own key and 0 to the other two, which keeps two control types from
  // being stored as chosen together.
  EXPECT_EQ(prefs.GetInt(GameUtils::TILT_CONTROL, -1), 1);
  EXPECT_EQ(prefs.GetInt(GameUtils::STEERING_CONTROL, -1), 0);
  EXPECT_EQ(prefs.GetInt(GameUtils::ARROWS_CONTROL, -1), 0);
  p.view->OnArrowControlButtonClick();
  EXPECT_FALSE(p.glows[2]->activeSelf());
  EXPECT_TRUE(p.glows[1]->activeSelf());
  p.view->OnTiltButtonClick();
  Panel again = MakeSettingsView(m);
  EXPECT_FALSE(again.glows[0]->activeSelf());
  EXPECT_FALSE(again.glows[1]->activeSelf());
  EXPECT_TRUE(again.glows[2]->activeSelf()) << "reopening highlights tilt only";

  const float heard = Music(m);
  p.view->bgMusicVolume->Drag(0.4f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(GameUtils::BG_MUSIC_VOLUME, -1), 0.4f);
  EXPECT_FLOAT_EQ(Music(m), heard) << "stored without changing what the player hears";

  // Goes through the input queue like a real key press, so a frame has to run before the panel
  // reacts.
  m.world->input().Push({InputEvent::Kind::BackKey, "back"});
  m.world->Step(MenuWorld::kFrame);
  EXPECT_FALSE(p.view->settingsPanel->activeSelf()) << "the back key closes it";
  EXPECT_FALSE(m.gm().IsSettingsOn);
}

}  // namespace
}  // namespace hl
