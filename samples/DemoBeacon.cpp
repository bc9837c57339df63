// The demo beacon's behaviour.
#include "samples/DemoBeacon.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hl {

// Starts two independent loops, a counted tick and a lamp blink, under the same names Describe
// binds; Stop ends both.
void DemoBeacon::OnStart() {
  ScheduleRepeating("Tick", TickInterval, TickInterval);
  StartSequence("Blink");
}

void DemoBeacon::Tick() {
  ++Ticks;
  Log::Info("DemoBeacon: tick " + std::to_string(Ticks));
}

void DemoBeacon::Stop() {
  CancelScheduled("Tick");
  StopSequence("Blink");
}

Sequence DemoBeacon::Blink() {
  // Each pass flips the lamp and waits half a second, so one on-off cycle takes a second and adds
  // 2 to Blinks. Without a Lamp the sequence ends at once.
  while (Lamp) {
    Lamp->SetActive(!Lamp->activeSelf());
    ++Blinks;
    co_await WaitSeconds{0.5};
  }
}

void DemoBeacon::Describe(OpBinder& b) {
  b.Op("Tick", &DemoBeacon::Tick);
  b.Op("Stop", &DemoBeacon::Stop);
  b.Seq("Blink", &DemoBeacon::Blink);
}

void DemoBeacon::Inspect(Inspector& in) {
  in.Field("Lamp", Lamp);
  in.Field("TickInterval", TickInterval);
  in.Field("Ticks", Ticks);
  in.Field("PhysicsSteps", PhysicsSteps);
  in.Field("Blinks", Blinks);
}

}  // namespace hl
