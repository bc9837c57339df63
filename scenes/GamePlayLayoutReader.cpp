// The level file reader. The file is JSON: {"levels": [ {...}, ... ]}; a
// point is [x, z] on the ground or [x, y, z]. See assets/levels.json.
#include "scenes/GamePlayLayoutReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Json.h"

#include "platform/core/Log.h"

#ifndef HOUNDLINE_ASSETS_DIR
// Used when the build defines no asset folder. Being relative, it resolves against the working
// directory of the process.
#define HOUNDLINE_ASSETS_DIR "assets"
#endif

namespace hl {
namespace {

using json = Json;

// Bounds that no level of this game comes near; a number past them is a typo
// or damage, and would wreck the physics or the navigation bake.
constexpr double kMaxCoordinate = 1000.0;  // metres from the level's origin
constexpr double kMaxYaw = 360.0;          // degrees either way
constexpr double kMaxSpeed = 50.0;         // metres per second
// Room left around the outermost thing when the ground is fitted to a level.
constexpr float kFittedMargin = 5.0f;

// Streams print 1000.0 as "1000", where std::to_string would give "1000.000000", so the ranges in
// error lines stay readable.
std::string Decimal(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Collects the faults of one level so each names where it happened.
class Fields {
 public:
  // The node is kept by reference, so the parsed document must outlive this object. ReadLevel
  // makes its readers on the stack while Parse still holds the document.
  Fields(const json& node, std::string where, std::string fallback = "using the default")
      : node_(node), where_(std::move(where)), fallback_(std::move(fallback)) {}

  // Logs and nothing more: the readers below report a fault here and then return with the target
  // unchanged, which is how a field keeps its default.
  void Error(const std::string& field, const std::string& what) const {
    Log::Error(where_ + ": " + field + " " + what + "; " + fallback_);
  }

  // An absent field and an explicit null look the same to the caller, and so does a node that is
  // not an object. The pointer points into the document and is not owned.
  const json* Find(const char* field) const {
    if (!node_.is_object()) return nullptr;
    auto it = node_.find(field);
    if (it == node_.end() || it->is_null()) return nullptr;
    return &*it;
  }

  // A number within [lo, hi] (above lo when `aboveLo`), checked before it
  // narrows to float, so 1e300 never becomes infinity.
  bool Number(const json& j, const std::string& field, float& out, double lo, double hi, bool aboveLo = false) const {
    if (!j.is_number()) {
      Error(field, "is not a number");
      return false;
    }
    const double v = j.get<double>();
    // The finite test comes first because NaN compares false with both bounds and would otherwise
    // pass. With `aboveLo` the low bound itself is refused: a speed of 0 fails and is reported as
    // outside (0, 50].
    if (!std::isfinite(v) || v > hi || (aboveLo ? v <= lo : v < lo)) {
      Error(field, "is " + j.dump() + ", outside " + (aboveLo ? "(" : "[") + Decimal(lo) + ", " + Decimal(hi) + "]");
      return false;
    }
    out = static_cast<float>(v);
    return true;
  }

  // A missing field is no fault here: `out` keeps the value it came with and nothing is logged.
  void Float(const char* field, float& out, double lo, double hi, bool aboveLo = false) const {
    if (const json* j = Find(field)) Number(*j, field, out, lo, hi, aboveLo);
  }

  // Takes the object to search as an argument, so ReadLevel can read the nested flags while the
  // errors still name the level. `from` must be an object, which both callers check first. Unlike
  // Find, it reports a null as a fault.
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
    // The numbers collect here and reach `out` after the last one has passed, so a point with one
    // bad number changes nothing.
    float c[3] = {0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) {
        Error(field, "holds a value that is not a number");
        return false;
      }
      if (!Number(j[i], field + "[" + std::to_string(i) + "]", c[i], -kMaxCoordinate, kMaxCoordinate)) return false;
    }
    // The second number of a pair is z, not y: [3, 7] becomes (3, 0, 7).
    out = j.size() == 2 ? glm::vec3(c[0], 0.0f, c[1]) : glm::vec3(c[0], c[1], c[2]);
    return true;
  }

  // A size is [w, d] (height 1) or [w, h, d]; every side above 0.
  bool Size(const json& j, const std::string& field, glm::vec3& out) const {
    glm::vec3 s;
    // The shape is tested here as well as in Point so that the error speaks of a size and not of a
    // point.
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
      Error(field, "is not a size [w, d] or [w, h, d]");
      return false;
    }
    if (!Point(j, field, s)) return false;
    // Point leaves the height of a pair at 0, which the test below would refuse. [4, 6] arrives as
    // (4, 0, 6) and becomes (4, 1, 6). Since Point does the reading, no side can exceed
    // kMaxCoordinate.
    if (j.size() == 2) s = {s.x, 1.0f, s.z};
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) {
      Error(field, "has a side that is not above 0");
      return false;
    }
    out = s;
    return true;
  }

  // The position is required, the yaw is not: a bad yaw is logged, stays as it was, and the
  // placement still counts as read.
  bool Placement(const json& j, const std::string& field, LayoutPlacement& out) const {
    if (!j.is_object()) {
      Error(field, "is not an object with \"at\"");
      return false;
    }
    auto at = j.find("at");
    if (at == j.end() || !Point(*at, field + ".at", out.at)) {
      // Point has already logged its own fault, so this line speaks up just for an absent "at" and
      // one mistake gives one error line.
      if (at == j.end()) Error(field + ".at", "is missing");
      return false;
    }
    if (auto yaw = j.find("yaw"); yaw != j.end()) Number(*yaw, field + ".yaw", out.yaw, -kMaxYaw, kMaxYaw);
    return true;
  }

  // Fails when the placement does, and then leaves `out` alone. A bad or missing size does not
  // drop the box; it keeps the size `out` came with, 1 x 1 x 1 for a fresh LayoutBox.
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
      // A bad entry is dropped and the rest are kept. The index in an error counts entries in the
      // file, so after a drop it differs from the index in `out`.
      if (Box((*j)[i], std::string(field) + "[" + std::to_string(i) + "]", b)) out.push_back(b);
    }
  }

  void OptionalPlacement(const char* field, std::optional<LayoutPlacement>& out) const {
    if (const json* j = Find(field)) {
      LayoutPlacement p;
      // Assigned on success alone, so a faulty placement leaves the optional empty, as if the
      // level had no such character or bag.
      if (Placement(*j, field, p)) out = p;
    }
  }

  const json& node() const { return node_; }

 private:
  const json& node_;
  std::string where_;
  std::string fallback_;  // what the game does instead, said after each fault
};

// The smallest ground, centred on the level's origin, that holds everyone
// and everything of the level with a margin to spare.
glm::vec2 FittedGround(const LevelLayout& l) {
  // Both halves start at 0 and grow by absolute distance, so the ground stays centred on the
  // origin even if everything stands on one side. A 4 x 3 box at x = 20 reaches 2.5, making halfX
  // 22.5 and the width 2 * (22.5 + 5) = 55.
  float halfX = 0.0f, halfZ = 0.0f;
  auto point = [&](glm::vec3 p, glm::vec3 size = glm::vec3(0.0f)) {
    // A turned box reaches at most its half diagonal from its centre.
    const float reach = 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
    halfX = std::max(halfX, std::abs(p.x) + reach);
    halfZ = std::max(halfZ, std::abs(p.z) + reach);
  };
  point(l.dogStart.at);
  point(l.criminal.start.at);
  for (glm::vec3 w : l.criminal.waypoints) point(w);
  if (l.criminalArea) point(l.criminalArea->at, l.criminalArea->size);
  for (const auto* boxes : {&l.hidingPoints, &l.metalDetectors, &l.obstacles})
    for (const LayoutBox& b : *boxes) point(b.at, b.size);
  for (const auto* p : {&l.bag, &l.officer, &l.policeman})
    if (*p) point((*p)->at);
  for (const LayoutPlacement& p : l.bystanders) point(p.at);
  return {2.0f * (halfX + kFittedMargin), 2.0f * (halfZ + kFittedMargin)};
}

// Reads each field straight into `level`, which arrives with its defaults, so whatever is missing
// or faulty simply stays. `node` must be an object, as Parse has checked. The fitted ground comes
// after all the positions because it is measured from them.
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
      // Catches misspelt flags, which would otherwise be ignored without a word. A new flag has to
      // be added both to the reads above and to this list of names.
      for (auto it = flags->begin(); it != flags->end(); ++it)
        if (it.key() != "IsPoliceManMoving" && it.key() != "IsSuspiciousManGetLevel" && it.key() != "IsBagPickLevel" &&
            it.key() != "IsHitLevel" && it.key() != "IsAirplaneLevel")
          f.Error("flags." + it.key(), "is not a level flag");
    } else {
      f.Error("flags", "is not an object");
    }
  }
  // Stays false for a missing or a faulty ground alike, and both then get the fitted one.
  bool groundRead = false;
  // A second reader over the same node, so that ground faults say what really happens instead of
  // "using the default".
  Fields groundFields(node, where, "it is fitted to the level");
  if (const json* ground = f.Find("ground")) {
    glm::vec3 s;
    // Size would also take three numbers, so the count is tested first. The branch below repeats
    // that test so a pair with a bad number, already reported by Size, is not reported twice.
    if (ground->is_array() && ground->size() == 2 && groundFields.Size(*ground, "ground", s)) {
      level.ground = {s.x, s.z};
      groundRead = true;
    } else if (!ground->is_array() || ground->size() != 2) {
      groundFields.Error("ground", "is not a size [w, d]");
    }
  } else {
    groundFields.Error("ground", "is missing");
  }
  if (const json* j = f.Find("dogStart")) f.Placement(*j, "dogStart", level.dogStart);
  if (const json* cam = f.Find("introCamera")) {
    // Both points must be present before either is read. After that they stand alone: if one is
    // faulty it keeps its default while the other is taken.
    if (cam->is_object() && cam->contains("at") && cam->contains("lookAt")) {
      f.Point((*cam)["at"], "introCamera.at", level.introCamera);
      f.Point((*cam)["lookAt"], "introCamera.lookAt", level.introLookAt);
    } else {
      f.Error("introCamera", "wants \"at\" and \"lookAt\"");
    }
  }
  if (const json* c = f.Find("criminal")) {
    // The criminal's own object doubles as his placement, with "at" and "yaw" beside his speed and
    // waypoints.
    f.Placement(*c, "criminal", level.criminal.start);
    if (c->is_object()) {
      Fields cf(*c, where + ": criminal");
      cf.Float("speed", level.criminal.speed, 0.0, kMaxSpeed, true);
      cf.Bool(*c, "tagged", level.criminal.tagged);
      cf.Bool(*c, "patrolling", level.criminal.patrolling);
      if (const json* w = cf.Find("waypoints")) {
        if (w->is_array()) {
          for (std::size_t i = 0; i < w->size(); ++i) {
            glm::vec3 p;
            // A faulty waypoint is left out and the loop closes up around it, in the order of the
            // file.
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
  // A default ground could leave the dog or the criminal over the edge.
  if (!groundRead) level.ground = FittedGround(level);
  // These last checks log and change nothing; the level is still built as read.
  if (level.IsBagPickLevel && (!level.bag || !level.officer))
    Log::Error(where + ": a bag level wants a bag and an officer; it cannot be completed");
  if (level.IsPoliceManMoving && !level.policeman)
    Log::Error(where + ": IsPoliceManMoving without a policeman; no one follows the dog");
}

}  // namespace

// The environment variable wins over the built-in folder. Set but empty counts as not set, which
// avoids looking for "/levels.json" at the root.
std::string GamePlayLayoutReader::DefaultPath() {
  if (const char* dir = std::getenv("HOUNDLINE_ASSETS"); dir && *dir) return std::string(dir) + "/levels.json";
  return std::string(HOUNDLINE_ASSETS_DIR) + "/levels.json";
}

// The dog starts 20 metres from the criminal, whose single waypoint is his own start. No flags are
// set, and the default 60 x 60 ground holds them both.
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
  // Marks the missions that have claimed their entry. Mission m sits at index m - 1 here and in
  // `levels`.
  std::vector<bool> seen(kMissions, false);
  // Every slot is filled before any parsing, so each early return below still hands back one level
  // per mission.
  for (int m = 1; m <= kMissions; ++m) levels.push_back(Fallback(m));
  json doc;
  std::string syntax;
  if (!ParseJson(text, doc, syntax)) {
    Log::Error(source + ": not valid JSON (" + syntax + "); every mission plays on open ground");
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
    // The lookup is made on objects alone; for anything else the end iterator takes its place and
    // the test below skips the entry.
    auto m = node.is_object() ? node.find("mission") : node.end();
    if (!node.is_object() || m == node.end() || !m->is_number_integer()) {
      Log::Error(source + ": level entry " + std::to_string(i) + " has no whole-number \"mission\"; skipped");
      continue;
    }
    // Compared whole, never narrowed first: 4294967297 is not mission 1.
    const bool inCatalogue = m->is_number_unsigned() ? m->get<uint64_t>() >= 1 && m->get<uint64_t>() <= kMissions
                                                     : m->get<int64_t>() >= 1 && m->get<int64_t>() <= kMissions;
    if (!inCatalogue) {
      Log::Error(source + ": mission " + m->dump() + " is outside 1 to " + std::to_string(kMissions) + "; skipped");
      continue;
    }
    // The range test above has bounded the value, so the narrowing cannot change it.
    const int mission = static_cast<int>(m->get<int64_t>());
    if (seen[mission - 1]) {
      Log::Error(source + ": mission " + std::to_string(mission) + " is listed twice; the first entry stays");
      continue;
    }
    // Claimed before the fields are read, so an entry with faults inside still blocks a later
    // duplicate.
    seen[mission - 1] = true;
    // Starts from the struct's defaults, not from Fallback: a listed mission without a "dogStart"
    // puts the dog at the origin, not at z = -10.
    LevelLayout level;
    level.mission = mission;
    ReadLevel(node, level, source + " mission " + std::to_string(mission));
    levels[mission - 1] = std::move(level);
  }
  // An entry skipped above for a bad number also leaves its mission unseen, so such a mistake can
  // give two error lines.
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
  // An empty file opens well and arrives in Parse as empty text, which is not valid JSON, so it
  // too ends with fallback levels.
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path);
}

}  // namespace hl
