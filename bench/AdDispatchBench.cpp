// Cost per ad network event (and of a frame with none) of the road from the delivery thread to the
// listener on the main thread: queued by due time, handed over to the
// world's posted-work queue at the frame's clock, run at the next frame.
#include <benchmark/benchmark.h>

#include "platform/ads/AdServer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

void BM_AdEventDispatch(benchmark::State& state) {
  hl::Log::SetEcho(false);
  hl::World world;
  hl::AdServer& server = hl::AdServer::Of(world);
  hl::AdNetworkSdk& sdk = server.Sdk(hl::AdNetwork::IronSource);
  int64_t received = 0;
  sdk.SetListener([&](const hl::AdEvent&) { ++received; });
  const int perFrame = static_cast<int>(state.range(0));
  hl::AdEvent event;
  event.network = hl::AdNetwork::IronSource;
  event.kind = hl::AdEventKind::Clicked;
  for (auto _ : state) {
    for (int i = 0; i < perFrame; ++i) server.Send(event);
    world.Step(1.0 / 60.0);  // handed over
    world.Step(1.0 / 60.0);  // run
  }
  if (received != state.iterations() * perFrame) state.SkipWithError("events were lost");
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_AdEventDispatch)->Arg(0)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
