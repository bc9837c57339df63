// An unknown menu scene is the loader's error line; the loading scene stays.
#include "loading/Loading.h"

#include <algorithm>

#include "platform/core/World.h"

namespace hl {

void Loading::OnStart() {
  startedAt_ = world().time().now();
  StartSequence(OpenMenu(), "OpenMenu");
}

float Loading::Progress() const {
  if (startedAt_ < 0.0) return 0.0f;
  return static_cast<float>(std::clamp((world().time().now() - startedAt_) / kDelaySeconds, 0.0, 1.0));
}

Sequence Loading::OpenMenu() {
  co_await WaitSeconds{kDelaySeconds};
  world().scenes().LoadScene(kMenuScene);
}

void Loading::Describe(OpBinder& b) { b.Seq("OpenMenu", &Loading::OpenMenu); }

}  // namespace hl
