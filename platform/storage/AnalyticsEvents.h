// The analytics sink: the standard game-start event and custom events by
// name. Each event goes to the log ("Analytics event: NAME") and is appended
// as one JSON line to "analytics.jsonl" in the data folder:
//   {"event":"NAME","frame":F,"realTime":T}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldSystem.h"

namespace hl {

class AnalyticsEvents : public WorldSystem {
 public:
  static constexpr const char* kGameStart = "gameStart";
  static constexpr const char* kFile = "analytics.jsonl";

  static AnalyticsEvents& Of(World& world);
  explicit AnalyticsEvents(World& world);

  void GameStart();
  void CustomEvent(std::string_view name);

  // Off while the player has withdrawn consent: events are dropped (one
  // line each says so), nothing is recorded or written.
  void SetConsented(bool consented) { consented_ = consented; }
  bool consented() const { return consented_; }

  // Every event name sent in this run, in order.
  const std::vector<std::string>& events() const { return events_; }

 private:
  void Send(std::string_view name);
  World& world_;
  std::string path_;  // empty: no data folder
  std::vector<std::string> events_;
  bool consented_ = true;
};

}  // namespace hl
