// The mission and dog catalogues, fixed in the program. Each call builds a
// fresh list of new records, so two lists never share a record.
#pragma once

#include <vector>

#include "state/DogItem.h"
#include "state/LevelItem.h"

namespace hl {

class DataProvider {
 public:
  DataProvider() = delete;

  // The fifteen missions in Id order.
  static std::vector<LevelItem> GetLevelsDataList();
  // The four dogs in Id order (the dog catalogue, whatever the name says).
  static std::vector<DogItem> GetVehiclesDataList();
};

}  // namespace hl
