// A game whose store will not save (another game holds the data folder)
// says so on screen at the start and again whenever it would have saved.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/DataFolder.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/storage/PreferenceBackendSqlite.h"
#include "platform/ui/Toasts.h"
#include "tests/tools/TempDataFolder.h"

namespace hl {
namespace {

class HeldBackend : public PreferenceBackend {
 public:
  std::map<std::string, PrefValue> Load() override { return {}; }
  bool Commit(const PrefChanges&) override { return false; }
  std::string WhyNotSaving() const override { return "another game holds the data folder"; }
  bool HeldByAnotherGame() const override { return true; }
};

TEST(NotSavingNoticeTest, AStoreThatWillNotSaveIsToldAtTheStartAndAtEverySave) {
  World world(WorldOptions{.dataFolder = "/nonexistent-houndline-test",
                           .storage = [](const std::string&) { return std::make_unique<HeldBackend>(); }});
  InstallServices(world);
  const std::string notice = "Progress is not being saved: another game uses this data folder";
  ASSERT_EQ(Toasts::Of(world).texts(), std::vector<std::string>{notice}) << "at the start";
  world.prefs().SetInt("FreeCash1", 100);
  EXPECT_FALSE(world.prefs().Save());
  EXPECT_EQ(Toasts::Of(world).texts().size(), 1u) << "not stacked while the same notice is up";
  for (int i = 0; i < 5 * 60; ++i) world.Step(1.0 / 60);
  world.prefs().SetInt("FreeCash1", 200);
  world.prefs().SaveInBackground();
  world.Step(1.0 / 60);
  EXPECT_EQ(Toasts::Of(world).texts(), (std::vector<std::string>{notice, notice})) << "again at the next save";
  EXPECT_TRUE(world.prefs().Dirty()) << "what was not saved stays for a later save";
}

// A browser tab that found the game open in another tab (the page could not
// get the store's lock) plays on the stored progress, saves none of its own
// and says why; the other tab's progress stays as it was.
TEST(NotSavingNoticeTest, ASecondTabPlaysOnTheStoredProgressWithoutSavingAndSaysSo) {
  test::TempDataFolder folder;
  auto on = [&] { return WorldOptions{.dataFolder = folder.path(), .storage = SqlitePreferenceStorage()}; };
  {
    World first(on());
    first.prefs().SetInt("FreeCash1", 700);
    ASSERT_TRUE(first.prefs().Save());
  }
  struct Clear {
    ~Clear() { FolderLock::SetHolderElsewhere(""); }
  } clear;
  FolderLock::SetHolderElsewhere("the game is open in another tab");
  {
    World second(on());
    InstallServices(second);
    EXPECT_EQ(Toasts::Of(second).texts(),
              std::vector<std::string>{"Progress is not being saved: the game is open in another tab"});
    EXPECT_TRUE(second.prefs().HeldByAnotherGame());
    EXPECT_EQ(second.prefs().GetInt("FreeCash1"), 700) << "plays on what the other tab saved";
    second.prefs().SetInt("FreeCash1", 5);
    EXPECT_FALSE(second.prefs().Save());
  }
  FolderLock::SetHolderElsewhere("");
  World later(on());
  EXPECT_EQ(later.prefs().GetInt("FreeCash1"), 700);
  EXPECT_TRUE(later.prefs().WhyNotSaving().empty()) << "once the page holds the lock again, the store saves";
}

// A store that saves says nothing.
TEST(NotSavingNoticeTest, AStoreThatSavesShowsNoNotice) {
  World world;
  InstallServices(world);
  world.prefs().SetInt("FreeCash1", 100);
  EXPECT_TRUE(world.prefs().Save());
  EXPECT_TRUE(Toasts::Of(world).texts().empty());
}

}  // namespace
}  // namespace hl
