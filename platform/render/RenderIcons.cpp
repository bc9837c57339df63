// Icons as signed distances in a unit square (x right, y down, 0..1):
// negative inside. Each pixel takes its coverage from the distance, so
// edges are smooth at every size.
#include "platform/render/RenderIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace hl {
namespace {

using glm::vec2;
using Field = std::function<float(vec2)>;
constexpr float kPi = 3.14159265f;

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// Distance to a box with rounded corners. half is the full outer half extent: the straight core is
// shrunk by radius and the result grown back by it, so a half width of 0.1 with radius 0.05 still
// ends 0.1 from the centre. radius must not exceed either half extent.
float Box(vec2 p, vec2 c, vec2 half, float radius) {
  vec2 q = glm::abs(p - c) - half + vec2(radius);
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  // h is the fraction of the way from a to b nearest to p, held to 0..1 so the ends come out
  // round. a and b must differ, or this divides zero by zero.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// A ring of width 2w about radius r, kept between two angles (radians,
// measured from +x towards +y).
float Arc(vec2 p, vec2 c, float r, float w, float from, float to) {
  vec2 d = p - c;
  // atan2 answers within -pi..pi, so from and to must lie in that range and a gap cannot be
  // wrapped across the -x axis. Outside the range the nearer end point gives the distance, which
  // rounds off the ends.
  float a = std::atan2(d.y, d.x);
  if (a < from || a > to) {
    vec2 e0 = c + r * vec2{std::cos(from), std::sin(from)}, e1 = c + r * vec2{std::cos(to), std::sin(to)};
    return std::min(glm::length(p - e0), glm::length(p - e1)) - w;
  }
  return std::fabs(glm::length(d) - r) - w;
}

float Union(float a, float b) { return std::min(a, b); }
// Takes shape b out of shape a: negating b swaps its inside and outside, and max keeps just what
// lies in both.
float Cut(float a, float b) { return std::max(a, -b); }

// A polygon's distance, negative inside (even-odd rule).
float Polygon(vec2 p, const std::vector<vec2>& v) {
  // d holds squared distances, so one square root at the end is enough. v must hold at least one
  // point, since v[0] is read here.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    vec2 e = v[j] - v[i], w = p - v[i];
    vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // c1 and c2 are half-open in y, so a corner shared by two edges counts as one crossing. Each
    // edge crossed flips s, and an odd number of flips leaves it negative, meaning inside.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

std::vector<vec2> StarPoints() {
  std::vector<vec2> v;
  for (int i = 0; i < 10; ++i) {
    // Starts at -pi/2, which points up because y runs down. Even steps are tips and odd ones
    // notches. With the centre at 0.53 the star reaches from y = 0.06 to about 0.91.
    float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    float r = i % 2 == 0 ? 0.47f : 0.2f;
    v.push_back(vec2{0.5f, 0.53f} + r * vec2{std::cos(a), std::sin(a)});
  }
  return v;
}

const std::map<std::string, Field, std::less<>>& Fields() {
  static const std::map<std::string, Field, std::less<>> fields = {
      {"pause", [](vec2 p) { return Union(Box(p, {0.33f, 0.5f}, {0.1f, 0.34f}, 0.05f), Box(p, {0.67f, 0.5f}, {0.1f, 0.34f}, 0.05f)); }},
      {"bark",  // a mouth and the sound leaving it
       [](vec2 p) {
         float d = Circle(p, {0.26f, 0.5f}, 0.16f);
         d = Union(d, Arc(p, {0.26f, 0.5f}, 0.32f, 0.045f, -0.8f, 0.8f));
         d = Union(d, Arc(p, {0.26f, 0.5f}, 0.5f, 0.045f, -0.7f, 0.7f));
         return d;
       }},
      {"attack",  // three claw marks
       [](vec2 p) {
         float d = 1e9f;
         for (float o : {-0.22f, 0.0f, 0.22f}) d = Union(d, Segment(p, {0.3f + o, 0.16f}, {0.62f + o, 0.84f}, 0.055f));
         return d;
       }},
      {"pickup",  // a bag with its handle
       [](vec2 p) {
         float bag = Box(p, {0.5f, 0.62f}, {0.36f, 0.24f}, 0.07f);
         float handle = Arc(p, {0.5f, 0.4f}, 0.17f, 0.045f, -kPi, 0.0f);
         return Cut(Union(bag, handle), Box(p, {0.5f, 0.6f}, {0.3f, 0.018f}, 0.0f));
       }},
      {"settings",  // a gear
       [](vec2 p) {
         vec2 d = p - vec2{0.5f, 0.5f};
         float a = std::atan2(d.y, d.x);
         // The cosine has eight peaks a turn; tripling and clamping flattens them, so the rim
         // steps between radius 0.26 and 0.42 with steep flanks.
         float teeth = 0.34f + 0.08f * std::clamp(std::cos(a * 8.0f) * 3.0f, -1.0f, 1.0f);
         return Cut(glm::length(d) - teeth, Circle(p, {0.5f, 0.5f}, 0.13f));
       }},
      {"coin",
       [](vec2 p) {
         float d = Cut(Circle(p, {0.5f, 0.5f}, 0.44f), Arc(p, {0.5f, 0.5f}, 0.33f, 0.03f, -kPi, kPi));
         return Cut(d, Box(p, {0.5f, 0.5f}, {0.04f, 0.16f}, 0.02f));
       }},
      {"star", [](vec2 p) { static const std::vector<vec2> v = StarPoints(); return Polygon(p, v); }},
      {"star-empty",
       [](vec2 p) {
         static const std::vector<vec2> v = StarPoints();
         // Keeps the band where the star's distance lies between -0.06 and 0: an outline drawn
         // inward, so both stars have the same outer edge.
         return std::fabs(Polygon(p, v) + 0.03f) - 0.03f;
       }},
      {"lock",
       [](vec2 p) {
         float body = Box(p, {0.5f, 0.66f}, {0.3f, 0.22f}, 0.05f);
         float shackle = Union(Arc(p, {0.5f, 0.4f}, 0.18f, 0.055f, -kPi, 0.0f),
                               Union(Segment(p, {0.32f, 0.4f}, {0.32f, 0.5f}, 0.055f), Segment(p, {0.68f, 0.4f}, {0.68f, 0.5f}, 0.055f)));
         return Cut(Union(body, shackle), Circle(p, {0.5f, 0.64f}, 0.05f));
       }},
  };
  return fields;
}

}  // namespace

const std::vector<std::string>& RenderIcons::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    // The map is ordered, so the names come out alphabetically.
    for (const auto& [name, field] : Fields()) n.push_back(name);
    return n;
  }();
  return names;
}

std::string_view RenderIcons::IconName(std::string_view picture) {
  // The result is a view into picture's characters and lasts no longer than they do. A picture
  // shorter than the prefix is fine, as substr cuts at the end.
  return picture.substr(0, kPrefix.size()) == kPrefix ? picture.substr(kPrefix.size()) : std::string_view{};
}

RenderBitmap RenderIcons::Draw(std::string_view name, int pixels) {
  RenderBitmap bm;
  auto it = Fields().find(name);
  if (it == Fields().end() || pixels <= 0) return bm;
  bm.width = bm.height = pixels;
  // Everything starts as opaque white; the loop then rewrites the alpha byte alone, so soft edges
  // keep a white colour under any tint.
  bm.rgba.assign(static_cast<std::size_t>(pixels) * pixels * 4, 255);
  const float px = 1.0f / static_cast<float>(pixels);
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x) {
      float d = it->second(vec2{(static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px});
      // d / px is the distance in pixels. On the outline cover is 0.5 and alpha 128; half a pixel
      // inside it reaches 255, half a pixel outside 0.
      float cover = std::clamp(0.5f - d / px, 0.0f, 1.0f);
      bm.rgba[(static_cast<std::size_t>(y) * pixels + x) * 4 + 3] = static_cast<uint8_t>(std::lround(cover * 255.0f));
    }
  }
  return bm;
}

}  // namespace hl
