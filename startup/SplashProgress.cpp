// The splash timers are looked up each frame: the start-up scene's loader
// is attached only when consent is given.
#include "startup/SplashProgress.h"

#include "loading/Loading.h"
#include "platform/core/World.h"
#include "platform/ui/UiImage.h"
#include "startup/LoadingSplashPrivacy.h"

namespace hl {

void SplashProgress::OnUpdate() {
  if (!bar) return;
  float p = 0.0f;
  if (const auto* splash = world().FindObjectOfType<LoadingSplashPrivacy>()) p = splash->Progress();
  else if (const auto* loading = world().FindObjectOfType<Loading>()) p = loading->Progress();
  bar->SetFillAmount(p);
}

}  // namespace hl
