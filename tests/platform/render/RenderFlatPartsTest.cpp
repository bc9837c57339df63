// A plane cut into cells covers what it covered and no more, and a part is
// let off the fog or the shadow map only when none of it could show them.
#include "platform/render/RenderFlatParts.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace hl {
namespace {

// The ground: 160 x 176 m, turned a little, at a height of -0.1.
RenderInstance Ground() {
  RenderInstance g;
  g.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {5, -0.1f, -3}), 0.3f, {0, 1, 0}), {160, 1, 176});
  g.colour = {0.4f, 0.4f, 0.42f, 1};
  g.coat.w = kShadowReceiver;
  return g;
}

// Which cells hold a point of the plane given in its unit square.
int CellsHolding(const std::vector<RenderInstance>& cells, glm::vec2 unit, const glm::mat4& plane) {
  const glm::vec3 world = glm::vec3(plane * glm::vec4(unit.x, 0, unit.y, 1));
  int n = 0;
  for (const RenderInstance& c : cells) {
    glm::vec3 local = glm::vec3(glm::inverse(c.model) * glm::vec4(world, 1));
    n += std::fabs(local.x) <= 0.5f + 1e-5f && std::fabs(local.z) <= 0.5f + 1e-5f && std::fabs(local.y) < 1e-3f;
  }
  return n;
}

TEST(RenderFlatPartsTest, CellsCoverThePlaneOnceAwayFromTheirSeamsAndNothingBeyond) {
  const RenderInstance ground = Ground();
  std::vector<RenderInstance> cells;
  RenderFlatParts::Split(ground, 16.0f, 0.02f, cells);
  ASSERT_EQ(cells.size(), 10u * 11u);
  for (const RenderInstance& c : cells) {
    EXPECT_EQ(c.colour, ground.colour);
    EXPECT_EQ(c.coat, ground.coat);
  }
  // Cell middles once, a seam (in the overlap) twice, the plane's corner
  // once, and past the plane's edge none.
  EXPECT_EQ(CellsHolding(cells, {-0.5f + 0.05f, -0.5f + 0.045f}, ground.model), 1);
  EXPECT_EQ(CellsHolding(cells, {-0.5f + 0.1f, 0.013f}, ground.model), 2);
  EXPECT_EQ(CellsHolding(cells, {0.5f, 0.5f}, ground.model), 1);
  EXPECT_EQ(CellsHolding(cells, {0.501f, 0.2f}, ground.model), 0);
  // A plane of one cell stays whole.
  RenderInstance small = ground;
  small.model = glm::scale(glm::mat4(1.0f), {3, 1, 2});
  cells.clear();
  RenderFlatParts::Split(small, 16.0f, 0.02f, cells);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].model, small.model);
}

TEST(RenderFlatPartsTest, OnlyAPartWhollyBeforeTheFogGoesWithoutIt) {
  const glm::vec3 eye{0, 2, 0};
  const glm::mat4 box = glm::scale(glm::translate(glm::mat4(1.0f), {0, 1, 20}), {4, 2, 4});
  EXPECT_TRUE(RenderFlatParts::BeforeFog(box, eye, 30));
  // Its far corner is about 22.5 m off: a fog from 22 m reaches it.
  EXPECT_FALSE(RenderFlatParts::BeforeFog(box, eye, 22));
  EXPECT_FALSE(RenderFlatParts::BeforeFog(Ground().model, eye, 78));
}

TEST(RenderFlatPartsTest, APartPastAnySideOfTheShadowMapDoesNotSampleIt) {
  // A map over the square x, z in 0..10 seen from straight above.
  const glm::mat4 worldToMap = glm::scale(glm::mat4(1.0f), {0.1f, 1, 1}) *
                               glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 0.1f, 0, 0),
                                         glm::vec4(0, 0, 0.5f, 1));
  auto cell = [](float x, float z) { return glm::scale(glm::translate(glm::mat4(1.0f), {x, 0, z}), {4, 1, 4}); };
  struct Case {
    const char* name;
    glm::mat4 model;
    bool under;
  } cases[] = {
      {"inside", cell(5, 5), true},
      {"over the left side", cell(-1, 5), true},
      {"over a corner", cell(11, 11), true},
      {"left of it", cell(-3, 5), false},
      {"right of it", cell(13, 5), false},
      {"before it", cell(5, -3), false},
      {"beyond it", cell(5, 13), false},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderFlatParts::UnderMap(c.model, worldToMap), c.under) << c.name;
}

// Only the piece of a plane that the map's square falls on samples the
// map; together with the pieces beside it, it covers the plane once away
// from the seams, every seam twice (no pixel falls through), and the
// seams lie at the square's rim.
TEST(RenderFlatPartsTest, APlaneIsCutWhereTheShadowMapFallsOnIt) {
  // A map over the square x, z in 0..10 seen from straight above.
  const glm::mat4 worldToMap = glm::scale(glm::mat4(1.0f), {0.1f, 1, 1}) *
                               glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 0.1f, 0), glm::vec4(0, 0.1f, 0, 0),
                                         glm::vec4(0, 0, 0.5f, 1));
  RenderInstance ground;
  ground.model = glm::scale(glm::translate(glm::mat4(1.0f), {2, 0, 4}), {40, 1, 30});  // x -18..22, z -11..19
  ground.coat.w = kShadowReceiver;
  std::vector<RenderInstance> under, beside;
  ASSERT_TRUE(RenderFlatParts::SplitAtMap(ground, worldToMap, 0.02f, under, beside));
  ASSERT_EQ(under.size(), 1u);
  EXPECT_EQ(beside.size(), 4u);
  EXPECT_EQ(under[0].coat, ground.coat);
  // A world point x, z in the plane's unit square.
  auto unit = [&](float x, float z) { return glm::vec2{(x - 2) / 40, (z - 4) / 30}; };
  struct Case {
    const char* name;
    float x, z;
    int under, beside;
  } cases[] = {
      {"inside the map", 5, 5, 1, 0},
      {"near its corner, inside", 9.97f, 0.03f, 1, 0},
      {"on the seam at its side", 10.01f, 5, 1, 1},
      {"on the seam between two pieces beside it", 12, 0.01f, 0, 2},
      {"beside it", 12, 5, 0, 1},
      {"before it", 5, -3, 0, 1},
      {"off a corner", -5, 15, 0, 1},
      {"the plane's far corner", 22, 19, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellsHolding(under, unit(c.x, c.z), ground.model), c.under) << c.name;
    EXPECT_EQ(CellsHolding(beside, unit(c.x, c.z), ground.model), c.beside) << c.name;
  }
  // A plane the map does not reach stays whole beside it; a sun along the
  // plane leaves it to the caller.
  RenderInstance far = ground;
  far.model = glm::scale(glm::translate(glm::mat4(1.0f), {60, 0, 4}), {20, 1, 20});
  under.clear();
  beside.clear();
  ASSERT_TRUE(RenderFlatParts::SplitAtMap(far, worldToMap, 0.02f, under, beside));
  EXPECT_TRUE(under.empty());
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_EQ(beside[0].model, far.model);
  const glm::mat4 alongTheSun = glm::rotate(ground.model, 1.5707964f, {1, 0, 0});
  RenderInstance wall = ground;
  wall.model = alongTheSun;
  under.clear();
  beside.clear();
  EXPECT_FALSE(RenderFlatParts::SplitAtMap(wall, worldToMap, 0.02f, under, beside));
  EXPECT_TRUE(under.empty() && beside.empty());
}

TEST(RenderFlatPartsTest, OnlyABoxSeenFromWellOutsideMayLoseItsBackFaces) {
  // A wall 10 m wide, 4 m high and 0.5 m deep, turned a quarter about y, at x 20.
  const glm::mat4 wall = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), {20, 2, 0}), 1.5708f, {0, 1, 0}),
                                    {10, 4, 0.5f});
  const glm::mat4 mirrored = glm::scale(wall, {-1, 1, 1});
  const glm::mat4 flattened = glm::scale(wall, {1, 1, 0});
  struct Case {
    const char* name;
    glm::mat4 model;
    glm::vec3 eye;
    bool outside;
  } cases[] = {
      {"in front of its face", wall, {10, 2, 0}, true},
      {"past its end, in line with its face", wall, {20, 2, 8}, true},
      {"above it", wall, {20, 9, 0}, true},
      {"inside it", wall, {20.1f, 2, 3}, false},
      {"just outside, within the margin", wall, {20.4f, 2, 0}, false},
      {"mirrored", mirrored, {10, 2, 0}, false},
      {"flattened", flattened, {10, 2, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderFlatParts::SeenFromOutside(c.model, c.eye, 0.3f), c.outside) << c.name;
}

}  // namespace
}  // namespace hl
