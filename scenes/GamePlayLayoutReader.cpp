// The level file reader. The file is JSON: {"levels": [ {...}, ... ]}; a
// point is [x, z] on the ground or [x, y, z]. See assets/levels.json.
#include "scenes/GamePlayLayoutReader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Json.h"

#include "platform/core/Log.h"

#ifndef HOUNDLINE_ASSETS_DIR
#define HOUNDLINE_ASSETS_DIR "assets"
#endif

namespace hl {
namespace {

using json = Json;

// Collects the faults of one level so each names where it happened.
class Fields {
 public:
  Fields(const json& node, std::string where) : node_(node), where_(std::move(where)) {}

  void Error(const std::string& field, const std::string& what) const {
    Log::Error(where_ + ": " + field + " " + what + "; using the default");
  }

  const json* Find(const char* field) const {
    if (!node_.is_object()) return nullptr;
    auto it = node_.find(field);
    if (it == node_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  bool Number(const json& j, const std::string& field, float& out) const {
    if (!j.is_number()) {
      Error(field, "is not a number");
      return false;
    }
    out = j.get<float>();
    return true;
  }

  void Float(const char* field, float& out) const {
    if (const json* j = Find(field)) Number(*j, field, out);
  }

  void Bool(const json& from, const char* field, bool& out) const {
    auto it = from.find(field);
    if (it == from.end()) return;
    if (!it->is_boolean()) {
      Error(field, "is not true or false");
      return;
    }
    out = it->get<bool>();
  }

  void String(const char* field, std::string& out) const {
    if (const json* j = Find(field)) {
      if (j->is_string()) {
        out = j->get<std::string>();
      } else {
        Error(field, "is not a string");
      }
    }
  }

  // [x, z] lies on the ground; [x, y, z] gives the height too.
  bool Point(const json& j, const std::string& field, glm::vec3& out) const {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
      Error(field, "is not a point [x, z] or [x, y, z]");
      return false;
    }
    for (const json& v : j)
      if (!v.is_number()) {
        Error(field, "holds a value that is not a number");
        return false;
      }
    if (j.size() == 2) {
      out = {j[0].get<float>(), 0.0f, j[1].get<float>()};
    } else {
      out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    return true;
  }

  // A size is [w, d] (height 1) or [w, h, d]; every side above 0.
  bool Size(const json& j, const std::string& field, glm::vec3& out) const {
    glm::vec3 s;
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
      Error(field, "is not a size [w, d] or [w, h, d]");
      return false;
    }
    if (!Point(j, field, s)) return false;
    if (j.size() == 2) s = {s.x, 1.0f, s.z};
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) {
      Error(field, "has a side that is not above 0");
      return false;
    }
    out = s;
    return true;
  }

  bool Placement(const json& j, const std::string& field, LayoutPlacement& out) const {
    if (!j.is_object()) {
      Error(field, "is not an object with \"at\"");
      return false;
    }
    auto at = j.find("at");
    if (at == j.end() || !Point(*at, field + ".at", out.at)) {
      if (at == j.end()) Error(field + ".at", "is missing");
      return false;
    }
    if (auto yaw = j.find("yaw"); yaw != j.end()) Number(*yaw, field + ".yaw", out.yaw);
    return true;
  }

  bool Box(const json& j, const std::string& field, LayoutBox& out) const {
    LayoutPlacement p;
    if (!Placement(j, field, p)) return false;
    out.at = p.at;
    out.yaw = p.yaw;
    if (auto size = j.find("size"); size != j.end()) Size(*size, field + ".size", out.size);
    if (auto kind = j.find("kind"); kind != j.end() && kind->is_string()) out.kind = kind->get<std::string>();
    return true;
  }

  void Boxes(const char* field, std::vector<LayoutBox>& out) const {
    const json* j = Find(field);
    if (!j) return;
    if (!j->is_array()) {
      Error(field, "is not a list");
      return;
    }
    for (std::size_t i = 0; i < j->size(); ++i) {
      LayoutBox b;
      if (Box((*j)[i], std::string(field) + "[" + std::to_string(i) + "]", b)) out.push_back(b);
    }
  }

  void OptionalPlacement(const char* field, std::optional<LayoutPlacement>& out) const {
    if (const json* j = Find(field)) {
      LayoutPlacement p;
      if (Placement(*j, field, p)) out = p;
    }
  }

  const json& node() const { return node_; }

 private:
  const json& node_;
  std::string where_;
};

void ReadLevel(const json& node, LevelLayout& level, const std::string& where) {
  Fields f(node, where);
  f.String("title", level.title);
  f.String("setting", level.setting);
  if (const json* flags = f.Find("flags")) {
    if (flags->is_object()) {
      f.Bool(*flags, "IsPoliceManMoving", level.IsPoliceManMoving);
      f.Bool(*flags, "IsSuspiciousManGetLevel", level.IsSuspiciousManGetLevel);
      f.Bool(*flags, "IsBagPickLevel", level.IsBagPickLevel);
      f.Bool(*flags, "IsHitLevel", level.IsHitLevel);
      f.Bool(*flags, "IsAirplaneLevel", level.IsAirplaneLevel);
      for (auto it = flags->begin(); it != flags->end(); ++it)
        if (it.key() != "IsPoliceManMoving" && it.key() != "IsSuspiciousManGetLevel" && it.key() != "IsBagPickLevel" &&
            it.key() != "IsHitLevel" && it.key() != "IsAirplaneLevel")
          f.Error("flags." + it.key(), "is not a level flag");
    } else {
      f.Error("flags", "is not an object");
    }
  }
  if (const json* ground = f.Find("ground")) {
    glm::vec3 s;
    if (ground->is_array() && ground->size() == 2 && f.Size(*ground, "ground", s)) {
      level.ground = {s.x, s.z};
    } else if (!ground->is_array() || ground->size() != 2) {
      f.Error("ground", "is not a size [w, d]");
    }
  }
  if (const json* j = f.Find("dogStart")) f.Placement(*j, "dogStart", level.dogStart);
  if (const json* cam = f.Find("introCamera")) {
    if (cam->is_object() && cam->contains("at") && cam->contains("lookAt")) {
      f.Point((*cam)["at"], "introCamera.at", level.introCamera);
      f.Point((*cam)["lookAt"], "introCamera.lookAt", level.introLookAt);
    } else {
      f.Error("introCamera", "wants \"at\" and \"lookAt\"");
    }
  }
  if (const json* c = f.Find("criminal")) {
    f.Placement(*c, "criminal", level.criminal.start);
    if (c->is_object()) {
      Fields cf(*c, where + ": criminal");
      cf.Float("speed", level.criminal.speed);
      cf.Bool(*c, "tagged", level.criminal.tagged);
      cf.Bool(*c, "patrolling", level.criminal.patrolling);
      if (const json* w = cf.Find("waypoints")) {
        if (w->is_array()) {
          for (std::size_t i = 0; i < w->size(); ++i) {
            glm::vec3 p;
            if (cf.Point((*w)[i], "waypoints[" + std::to_string(i) + "]", p)) level.criminal.waypoints.push_back(p);
          }
        } else {
          cf.Error("waypoints", "is not a list");
        }
      }
    }
  } else {
    f.Error("criminal", "is missing");
  }
  if (const json* a = f.Find("criminalArea")) {
    LayoutBox b;
    if (f.Box(*a, "criminalArea", b)) level.criminalArea = b;
  }
  f.Boxes("hidingPoints", level.hidingPoints);
  f.Boxes("metalDetectors", level.metalDetectors);
  f.Boxes("obstacles", level.obstacles);
  f.OptionalPlacement("bag", level.bag);
  f.OptionalPlacement("officer", level.officer);
  f.OptionalPlacement("policeman", level.policeman);
  if (const json* b = f.Find("bystanders")) {
    if (b->is_array()) {
      for (std::size_t i = 0; i < b->size(); ++i) {
        LayoutPlacement p;
        if (f.Placement((*b)[i], "bystanders[" + std::to_string(i) + "]", p)) level.bystanders.push_back(p);
      }
    } else {
      f.Error("bystanders", "is not a list");
    }
  }
  if (level.IsBagPickLevel && (!level.bag || !level.officer))
    Log::Error(where + ": a bag level wants a bag and an officer; it cannot be completed");
  if (level.IsPoliceManMoving && !level.policeman)
    Log::Error(where + ": IsPoliceManMoving without a policeman; no one follows the dog");
}

}  // namespace

std::string GamePlayLayoutReader::DefaultPath() {
  if (const char* dir = std::getenv("HOUNDLINE_ASSETS"); dir && *dir) return std::string(dir) + "/levels.json";
  return std::string(HOUNDLINE_ASSETS_DIR) + "/levels.json";
}

LevelLayout GamePlayLayoutReader::Fallback(int mission) {
  LevelLayout l;
  l.mission = mission;
  l.title = "Open ground";
  l.setting = "street";
  l.dogStart.at = {0.0f, 0.0f, -10.0f};
  l.introCamera = {6.0f, 6.0f, -18.0f};
  l.introLookAt = {0.0f, 1.0f, -10.0f};
  l.criminal.start.at = {0.0f, 0.0f, 10.0f};
  l.criminal.waypoints = {{0.0f, 0.0f, 10.0f}};
  return l;
}

std::vector<LevelLayout> GamePlayLayoutReader::Parse(const std::string& text, const std::string& source) {
  std::vector<LevelLayout> levels;
  std::vector<bool> seen(kMissions, false);
  for (int m = 1; m <= kMissions; ++m) levels.push_back(Fallback(m));
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error(source + ": not valid JSON; every mission plays on open ground");
    return levels;
  }
  const json* list = nullptr;
  if (doc.is_object() && doc.contains("levels") && doc["levels"].is_array()) list = &doc["levels"];
  if (!list) {
    Log::Error(source + ": wants {\"levels\": [...]}; every mission plays on open ground");
    return levels;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& node = (*list)[i];
    auto m = node.is_object() ? node.find("mission") : node.end();
    if (!node.is_object() || m == node.end() || !m->is_number_integer()) {
      Log::Error(source + ": level entry " + std::to_string(i) + " has no whole-number \"mission\"; skipped");
      continue;
    }
    int mission = m->get<int>();
    if (mission < 1 || mission > kMissions) {
      Log::Error(source + ": mission " + std::to_string(mission) + " is outside 1 to 15; skipped");
      continue;
    }
    if (seen[mission - 1]) {
      Log::Error(source + ": mission " + std::to_string(mission) + " is listed twice; the first entry stays");
      continue;
    }
    seen[mission - 1] = true;
    LevelLayout level;
    level.mission = mission;
    ReadLevel(node, level, source + " mission " + std::to_string(mission));
    levels[mission - 1] = std::move(level);
  }
  for (int m = 1; m <= kMissions; ++m)
    if (!seen[m - 1]) Log::Error(source + ": mission " + std::to_string(m) + " is missing; it plays on open ground");
  return levels;
}

std::vector<LevelLayout> GamePlayLayoutReader::ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("cannot read the level file " + path + "; every mission plays on open ground");
    std::vector<LevelLayout> levels;
    for (int m = 1; m <= kMissions; ++m) levels.push_back(Fallback(m));
    return levels;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

}  // namespace hl
