// A link the system cannot open reaches the player as a toast: when the
// opener cannot start, and when it finishes without opening the link.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/services/Services.h"
#include "platform/ui/Toasts.h"

namespace hl {
namespace {

// Runs a world's application on a scripted link opener and compares the toast texts after each
// step. A refused Open makes OpenURL return false, and the toast is expected at once. An accepted
// one returns true and queues the URL in failLater; the toast is expected after the next Step, and
// TakeFailed empties the queue as it hands it over, so a failure is told once.
class ScriptedOpener : public LinkOpener {
 public:
  bool startFails = false;
  std::vector<std::string> failLater;
  bool Open(const std::string& url) override {
    if (!startFails) failLater.push_back(url);
    return !startFails;
  }
  std::vector<std::string> TakeFailed() override {
    std::vector<std::string> out;
    out.swap(failLater);
    return out;
  }
};

TEST(LinkFailureToastTest, ALinkThatCannotBeOpenedShowsAToast) {
  World world;
  InstallServices(world);
  auto opener = std::make_unique<ScriptedOpener>();
  // Taken before the move, which leaves opener null; the test still needs the object to set its
  // flag.
  ScriptedOpener* o = opener.get();
  world.app().SetLinkOpener(std::move(opener));
  const std::vector<std::string> none;
  const std::vector<std::string> one{"The link could not be opened"};

  o->startFails = true;
  EXPECT_FALSE(world.app().OpenURL("https://example.com/privacy"));
  EXPECT_EQ(Toasts::Of(world).texts(), one) << "at once when no opener starts";

  World later;
  InstallServices(later);
  auto opener2 = std::make_unique<ScriptedOpener>();
  ScriptedOpener* o2 = opener2.get();
  later.app().SetLinkOpener(std::move(opener2));
  EXPECT_TRUE(later.app().OpenURL("https://example.com/store"));
  EXPECT_EQ(Toasts::Of(later).texts(), none);
  ASSERT_EQ(o2->failLater.size(), 1u);
  later.Step(1.0 / 60);
  EXPECT_EQ(Toasts::Of(later).texts(), one) << "when the opener finished without a browser";
}

}  // namespace
}  // namespace hl
