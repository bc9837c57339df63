// The fixed catalogues. Briefing texts keep the space after each line break:
// the mission HUD types them out exactly as written here.
#include "state/DataProvider.h"

namespace hl {

// Builds the mission and dog catalogues from constants in the code, numbering records from 1 in
// list order. In both lists only the first record starts unlocked; stored progress is laid over
// them by the caller.
std::vector<LevelItem> DataProvider::GetLevelsDataList() {
  const char* chase = "criminal is running away, go catch him!";
  const char* airport = "man planting suspicious bag at the airport\n go get him!";
  const char* bag = "go search the suspicious bag and bring it\n back to the officer!";
  const char* murder = "criminal kill innocent guy, go get him before he escape!";
  const char* hijack = "airplane hijacked, go get the hijacker";
  struct Row {
    int time;
    int reward;
    const char* text;
  };
  // A row's place sets its Id and name, and the name is the stem of its stored keys, so inserting
  // or moving a row shifts saved progress onto other missions.
  const Row rows[] = {
      {150, 200, chase},   {120, 200, airport}, {180, 300, bag},    {150, 300, murder}, {150, 300, hijack},
      {120, 300, chase},   {150, 400, airport}, {120, 400, bag},    {140, 400, murder}, {130, 400, bag},
      {120, 400, airport}, {130, 400, hijack},  {120, 500, bag},    {150, 500, murder}, {150, 500, murder},
  };
  std::vector<LevelItem> out;
  out.reserve(std::size(rows));
  int id = 1;
  for (const Row& r : rows) {
    // Only the briefing title is padded: the third row is named "Level3" but its text starts
    // "MISSION 03".
    std::string number = (id < 10 ? "0" : "") + std::to_string(id);
    out.emplace_back(id, "Level" + std::to_string(id), id != 1, r.time, r.reward,
                     "MISSION " + number + "\n " + r.text);
    ++id;
  }
  return out;
}

std::vector<DogItem> DataProvider::GetVehiclesDataList() {
  return {
      DogItem(1, "Dog1", false, 0, 0.6f, 0.5f, 0.45f),
      DogItem(2, "Dog2", true, 2000, 0.7f, 0.6f, 0.65f),
      DogItem(3, "Dog3", true, 3000, 0.8f, 0.75f, 0.8f),
      DogItem(4, "Dog4", true, 5000, 0.8f, 0.75f, 0.8f),
  };
}

}  // namespace hl
