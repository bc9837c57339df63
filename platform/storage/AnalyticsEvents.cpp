// Analytics events: one JSON line each, stamped with the world's frame and
// real clock (never the wall clock, so a replayed run writes the same file).
#include "platform/storage/AnalyticsEvents.h"

#include <fstream>

#include "platform/core/Json.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

AnalyticsEvents& AnalyticsEvents::Of(World& world) {
  if (auto* s = world.GetSystem<AnalyticsEvents>()) return *s;
  return *world.AddSystem(std::make_unique<AnalyticsEvents>(world));
}

AnalyticsEvents::AnalyticsEvents(World& world) : world_(world) {
  if (!world.options().dataFolder.empty()) path_ = world.options().dataFolder + "/" + kFile;
}

void AnalyticsEvents::GameStart() { Send(kGameStart); }

void AnalyticsEvents::CustomEvent(std::string_view name) {
  if (name.empty()) {
    Log::Error("analytics: an event needs a name");
    return;
  }
  Send(name);
}

void AnalyticsEvents::Send(std::string_view name) {
  if (!consented_) {
    Log::Info("analytics: consent withdrawn; not sent: " + std::string(name));
    return;
  }
  events_.emplace_back(name);
  Log::Info("Analytics event: " + std::string(name));
  if (path_.empty()) return;
  Json line = {{"event", std::string(name)},
                         {"frame", world_.time().frameCount()},
                         {"realTime", world_.time().real()}};
  std::ofstream out(path_, std::ios::app);
  out << line.dump() << "\n";
  // Flushed here, so a failed write (a full disk, a file size limit) is seen.
  out.flush();
  if (!out) Log::Error("analytics: cannot append to " + path_);
}

}  // namespace hl
