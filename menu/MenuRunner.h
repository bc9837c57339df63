// How the main menu plugs into the scenario runner. The command `menu`
// prints the main readouts below as "menu.X = VALUE" lines. Targets:
//   menu.FIELD               a field of the menu controller: IsSettingsOn,
//                            IsQuitOn, IsLevelSelectionOn, IsDogSelectionOn,
//                            IsPrivacyOn, IsWatchAdOn, CanQuitGame,
//                            SelectedIndex, DisableDogIndex,
//                            MaxLevelUnlockedIndex, GraphicsText, EaseTime,
//                            ShakesStarted
//   menu.current             "main", "dogs" or "missions": the current panel
//   menu.panel.NAME          local height of MainMenuPanel, DogPanel,
//                            LevelsPanel or DummyPanel (0 in, -3000 out)
//   menu.popup.NAME          scale of SettingsPanel, WatchAdPopUp, QuitPopUp,
//                            PressAgainMsg, NoCashAvailableMsg,
//                            NewVehicleUnlockedMsg (0 closed, 1.01 open)
//   menu.popups              the pop-ups shown (scale above 0)
//   menu.shown               the other screens shown: PrivacyPanel,
//                            LoadingPanel, HandPng, PlayButtonAds, Native
//   menu.cash                the three currency labels, in the order main
//                            menu, dog panel, mission panel
//   menu.text.NAME           a label: CashTextMainMenu, CashTextBoatPanel,
//                            CashTextLevelsPanel, LevelsDescriptionText,
//                            VehiclePriceText, GraphicsText, LanguageText
//                            (the game's English; `get @NAME.text` reads
//                            what the player sees)
//   menu.grid                one word list per mission button:
//                            "N pressable|locked lock? glow? stars=S"
//   menu.grid.N.pressable    menu.grid.N.lock    menu.grid.N.glow
//   menu.grid.N.stars        (N is the mission number, 1 to 15)
//   menu.garage              the shown dogs and which of owned label, price,
//                            buy and play controls show
//   menu.arrows              whether the two arrow controls are pressable
//   menu.bars                speed, attack and stamina fill amounts
//   menu.dog.N.position      world position of garage dog N (1 to 4)
//   menu.dog.N.shown
//   menu.sliders             the music and sound slider values
//   menu.camera              the "DogCamera" parameter
//   menu.quality             the engine's graphics quality level
// Controls are pressed with `tap NAME` (MainMenuPlayButton, DogBackButton,
// NextDogButton, LevelButton4, QuitYesButton, ...), the back key with
// `key back`, sliders with `slide BgMusicVolume 0.5`.
#pragma once

namespace hl {

class ScenarioRunner;

void ExtendRunnerWithMenu(ScenarioRunner& runner);

}  // namespace hl
