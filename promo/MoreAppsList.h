// The list of the more-apps page: one row per application of the page's
// cached descriptor (icon, title, install control), except the game itself.
// Rebuilt when the page's descriptor changes; icons that arrive later are
// picked up by a light check twice a second.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace hl {

class SelfCrossPromotionHandler;
class UiImage;

class MoreAppsList : public Component {
  HL_COMPONENT(MoreAppsList)

 public:
  SelfCrossPromotionHandler* Source = nullptr;
  float RowHeight = 120.0f;
  int MaxRows = 6;

  int rowCount() const { return rows_; }

  void OnUpdate() override;
  void Inspect(Inspector& in) override;

 private:
  void Rebuild();
  void RefreshIcons();

  std::vector<std::pair<int, UiImage*>> icons_;  // item index, its row's icon
  std::string shown_;  // version and count of the descriptor the rows show
  int rows_ = 0;
  int missingIcons_ = 0;
  double nextIconCheck_ = 0;
};

}  // namespace hl
