// Click actions: order, removal (also from inside a click), operations of
// components with their argument, and a target that has gone.
#include "platform/ui/UiButton.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {
namespace {

// Shared by all the tests of this file, so each one clears it before it presses anything.
std::vector<std::string> g_calls;

// A target for operations: Describe binds the names that AddOperation is given to the methods, one
// without an argument and one taking a number.
class Menu : public Component {
  HL_COMPONENT(Menu)
 public:
  void OnPlay() { g_calls.push_back("play"); }
  void OnLevel(int n) { g_calls.push_back("level " + std::to_string(n)); }
  void Describe(OpBinder& b) override {
    b.Op("OnPlay", &Menu::OnPlay);
    b.Op("OnLevel", &Menu::OnLevel);
  }
};

TEST(UiButtonTest, ClickRunsActionsInOrderAndRemovalsTakeEffectNextPress) {
  g_calls.clear();
  World world;
  GameObject* o = world.CreateObject("Play");
  auto* button = o->AddComponent<UiButton>();
  auto* menu = world.CreateObject("Menu")->AddComponent<Menu>();
  UiListenerId first = button->AddListener([] { g_calls.push_back("first"); });
  button->AddOperation(menu, "OnPlay");
  button->AddOperation(menu, "OnLevel", 4);
  UiListenerId selfRemoving = 0;
  // The id is known only after AddListener returns, so the action captures the variable by
  // reference and reads it when the press comes. A copy would still hold 0.
  selfRemoving = button->AddListener([&] {
    g_calls.push_back("once");
    button->RemoveListener(selfRemoving);
    // Removes an action that has already run in this press, besides the one now running; the list
    // must stand changes while it is being gone through.
    button->RemoveListener(first);
  });
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "play", "level 4", "once"}));
  g_calls.clear();
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"play", "level 4"}));
  // The id went with the removal inside the first press, so a second removal reports false.
  EXPECT_FALSE(button->RemoveListener(first));
  button->RemoveAllListeners();
  EXPECT_EQ(button->listenerCount(), 0u);
}

TEST(UiButtonTest, NonPressableButtonIgnoresPressesButNotCodeClicks) {
  g_calls.clear();
  World world;
  auto* button = world.CreateObject("Locked")->AddComponent<UiButton>();
  button->AddListener([] { g_calls.push_back("click"); });
  button->interactable = false;
  EXPECT_EQ(button->WhyNotPressable(), "not pressable");
  EXPECT_FALSE(button->Press());
  EXPECT_TRUE(g_calls.empty());
  // Click does not look at interactable; only Press does.
  button->Click();
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST(UiButtonTest, ActionsOfDestroyedOrMisnamedTargetsAreSkippedAndTheRestRun) {
  g_calls.clear();
  Log::Clear();
  World world;
  auto* button = world.CreateObject("B")->AddComponent<UiButton>();
  GameObject* gone = world.CreateObject("Gone");
  button->AddOperation(gone->AddComponent<Menu>(), "OnPlay");
  auto* menu = world.CreateObject("Menu")->AddComponent<Menu>();
  button->AddOperation(menu, "OnMissing");
  button->AddListener([] { throw std::runtime_error("boom"); });
  button->AddOperation(menu, "OnLevel", 2);
  // The operation was added while its target lived. The button keeps it, and has to notice at the
  // press that the target has gone.
  world.Destroy(gone);
  world.Step(1.0 / 60);
  button->Press();
  // Of the four actions, the first has no target, the second no such operation and the third
  // throws. None of them may stop the fourth.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"level 2"}));
  EXPECT_TRUE(Log::Contains("Menu has no operation OnMissing"));
  EXPECT_TRUE(Log::Contains("boom"));
}

}  // namespace
}  // namespace hl
