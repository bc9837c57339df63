// The wait runs on the scaled clock, so a held clock holds it too.
#include "startup/LoadingSplashPrivacy.h"

#include <algorithm>

#include "platform/core/World.h"

namespace hl {

void LoadingSplashPrivacy::OnStart() {
  startedAt_ = world().time().now();
  StartSequence(LoadNext(), "LoadNext");
}

float LoadingSplashPrivacy::Progress() const {
  if (startedAt_ < 0.0) return 0.0f;
  return static_cast<float>(std::clamp((world().time().now() - startedAt_) / kDelaySeconds, 0.0, 1.0));
}

Sequence LoadingSplashPrivacy::LoadNext() {
  co_await WaitSeconds{kDelaySeconds};
  world().scenes().LoadScene(kNextBuildIndex);
}

void LoadingSplashPrivacy::Describe(OpBinder& b) { b.Seq("LoadNext", &LoadingSplashPrivacy::LoadNext); }

}  // namespace hl
