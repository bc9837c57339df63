// The wait runs on the scaled clock, so a held clock holds it too.
#include "startup/LoadingSplashPrivacy.h"

#include "platform/core/World.h"

namespace hl {

void LoadingSplashPrivacy::OnStart() { StartSequence(LoadNext(), "LoadNext"); }

Sequence LoadingSplashPrivacy::LoadNext() {
  co_await WaitSeconds{kDelaySeconds};
  world().scenes().LoadScene(kNextBuildIndex);
}

void LoadingSplashPrivacy::Describe(OpBinder& b) { b.Seq("LoadNext", &LoadingSplashPrivacy::LoadNext); }

}  // namespace hl
