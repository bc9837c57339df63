// Shrink to 0.95, then swell by 1.05, each over half the period.
#include "mission/BubbleFast.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/TweenService.h"

namespace hl {

// A repeating call shrinks the element over the first half of BubbleSpeed, and the end of that
// tween starts the swell over the second half. At the default 1.2 s each half lasts 0.6 s, so one
// pulse ends as the next is due.
void BubbleFast::StartBubbleEffect() { ScheduleRepeating("RepeatMethod", BubbleSpeed, BubbleSpeed); }

void BubbleFast::StopBubbleEffect() {
  CancelScheduled("RepeatMethod");
  TweenService::Of(world()).KillAll(true);
}

void BubbleFast::RepeatMethod() {
  GameObject* self = gameObject();
  TweenService::Of(world())
      .ScaleTo(*self, self->transform.localScale * 0.95f, BubbleSpeed * 0.5f)
      .SetRealTime()
      .OnComplete([self] {
        // The component is looked up again when the shrink ends, so the swell is skipped if the
        // object no longer carries one.
        if (auto* b = self->GetComponent<BubbleFast>()) b->popingEffect();
      });
}

void BubbleFast::popingEffect() {
  GameObject* self = gameObject();
  TweenService::Of(world()).ScaleTo(*self, self->transform.localScale * 1.05f, BubbleSpeed * 0.5f).SetRealTime();
}

void BubbleFast::Describe(OpBinder& b) {
  b.Op("StartBubbleEffect", &BubbleFast::StartBubbleEffect);
  b.Op("StopBubbleEffect", &BubbleFast::StopBubbleEffect);
  b.Op("RepeatMethod", &BubbleFast::RepeatMethod);
  b.Op("popingEffect", &BubbleFast::popingEffect);
}

void BubbleFast::Inspect(Inspector& in) { in.Field("BubbleSpeed", BubbleSpeed); }

}  // namespace hl
