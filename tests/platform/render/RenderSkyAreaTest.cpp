// The sky's part of the screen: every pixel that looks up is shaded, the
// ground below the horizon is left to the clear, and a low sun keeps the
// whole sky shaded.
#include "platform/render/RenderSkyArea.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace hl {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
const glm::vec3 kHighSun = glm::normalize(glm::vec3(0.4f, 1.0f, 0.3f));

bool Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
  if (polygon.size() < 3) return false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < -1e-5f) return false;
  }
  return true;
}

struct View {
  const char* name;
  glm::vec3 eye, target, up;
  float fov;
  bool mirrored;
};

glm::mat4 ViewProj(const View& v) {
  glm::mat4 view = glm::lookAt(v.eye, v.target, v.up);
  if (v.mirrored) view = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * view;
  return glm::perspective(glm::radians(v.fov), float(kWidth) / kHeight, 0.3f, 500.0f) * view;
}

// Over a grid of pixels: every one whose ray rises lies in the polygon,
// and ones well below the horizon (more than the margin) do not.
TEST(RenderSkyAreaTest, EveryPixelLookingUpIsShadedAndTheGroundIsNot) {
  const View views[] = {
      {"level", {0, 2, 0}, {0, 2, 10}, {0, 1, 0}, 60, true},
      {"follow camera looking down a little", {0, 6, -8}, {0, 1, 4}, {0, 1, 0}, 60, true},
      {"looking up", {0, 1, 0}, {0, 4, 10}, {0, 1, 0}, 60, false},
      {"rolled", {0, 3, 0}, {10, 2, 10}, glm::normalize(glm::vec3(0.5f, 1, 0)), 75, false},
      {"high overview", {0, 40, -60}, {0, 0, 0}, {0, 1, 0}, 45, true},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    const glm::mat4 vp = ViewProj(v);
    const RenderSkyArea area = RenderSkyArea::Of(vp, v.eye, kHighSun, 1.05f, kWidth, kHeight);
    ASSERT_TRUE(area.clearBelow);
    const glm::mat4 inv = glm::inverse(vp);
    int shaded = 0, left = 0;
    for (int py = 0; py < kHeight; py += 7)
      for (int px = 0; px < kWidth; px += 7) {
        glm::vec2 clip{(px + 0.5f) / kWidth * 2 - 1, 1 - (py + 0.5f) / kHeight * 2};
        glm::vec4 far = inv * glm::vec4(clip, 1.0f, 1.0f);
        glm::vec3 ray = glm::vec3(far) / far.w - v.eye;
        float up = ray.y / glm::length(ray);
        bool in = Inside(area.polygon, clip);
        if (up > 0.0f) EXPECT_TRUE(in) << "pixel " << px << "," << py << " looks up";
        if (up < -0.02f) EXPECT_FALSE(in) << "pixel " << px << "," << py << " is ground";
        (in ? shaded : left)++;
      }
    EXPECT_GT(left, 0);  // every view here sees some ground
  }
}

TEST(RenderSkyAreaTest, AViewOfOnlyTheGroundShadesNoSky) {
  const View down{"down", {0, 30, 0}, {0, 0, 0.01f}, {0, 0, 1}, 60, true};
  RenderSkyArea area = RenderSkyArea::Of(ViewProj(down), down.eye, kHighSun, 1.05f, kWidth, kHeight);
  EXPECT_TRUE(area.clearBelow);
  EXPECT_TRUE(area.polygon.empty());
}

// A sun low enough that its glow reaches below the horizon (or one that
// has set) needs the sky shader everywhere.
TEST(RenderSkyAreaTest, ALowSunKeepsTheWholeScreenShaded) {
  const View level{"level", {0, 2, 0}, {0, 2, 10}, {0, 1, 0}, 60, true};
  const glm::vec3 suns[] = {glm::normalize(glm::vec3(1, 0.2f, 0)), glm::normalize(glm::vec3(0, -0.3f, 1))};
  for (glm::vec3 sun : suns) {
    RenderSkyArea area = RenderSkyArea::Of(ViewProj(level), level.eye, sun, 1.05f, kWidth, kHeight);
    EXPECT_FALSE(area.clearBelow);
    EXPECT_EQ(area.polygon.size(), 4u);
  }
  EXPECT_LT(RenderSkyArea::GlowBelowHorizon(kHighSun, 1.05f), 1e-3f);
}

}  // namespace
}  // namespace hl
