// An unknown menu scene is the loader's error line; the loading scene stays.
#include "loading/Loading.h"

#include "platform/core/World.h"

namespace hl {

void Loading::OnStart() { StartSequence(OpenMenu(), "OpenMenu"); }

Sequence Loading::OpenMenu() {
  co_await WaitSeconds{kDelaySeconds};
  world().scenes().LoadScene(kMenuScene);
}

void Loading::Describe(OpBinder& b) { b.Seq("OpenMenu", &Loading::OpenMenu); }

}  // namespace hl
