// Choice of the active camera and its view maths.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"

namespace hl {
namespace {

TEST(CameraTest, ActiveIsLiveCameraWithHighestDepthNewestOnTie) {
  World world;
  EXPECT_EQ(Camera::Active(world), nullptr);
  auto* intro = world.CreateObject("Intro")->AddComponent<Camera>();
  intro->depth = 1;
  auto* dogA = world.CreateObject("DogA")->AddComponent<Camera>();
  auto* dogB = world.CreateObject("DogB")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Active(world), intro);
  intro->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Active(world), dogB);  // tie at depth 0: the newer one
  dogB->SetEnabled(false);
  EXPECT_EQ(Camera::Active(world), dogA);
  dogA->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Active(world), nullptr);
}

TEST(CameraTest, ViewLooksAlongForwardAndProjectionSurvivesBadSettings) {
  World world;
  auto* cam = world.CreateObject("Cam")->AddComponent<Camera>();
  cam->transform().SetPosition({0, 2, -5});
  cam->transform().LookAt({0, 2, 5});
  glm::vec4 ahead = cam->ViewMatrix() * glm::vec4(0, 2, 5, 1);
  EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
  EXPECT_NEAR(ahead.z, -10.0f, 1e-4f);  // in front of a GL camera is -z
  cam->nearClipPlane = -1.0f;
  cam->farClipPlane = -2.0f;
  cam->fieldOfView = 0.0f;
  glm::mat4 p = cam->ProjectionMatrix(0.0f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
}

// The world is left-handed: what lies at a camera's right() must be drawn
// on the right of the screen (and ahead above nothing but the centre), or the
// stick steers mirrored and the minimap disagrees with the picture.
TEST(CameraTest, TheCameraRightIsScreenRightAtEveryHeading) {
  World world;
  auto* cam = world.CreateObject("Cam")->AddComponent<Camera>();
  for (float yaw : {0.0f, 90.0f, 127.0f, -45.0f, 180.0f}) {
    cam->transform().SetPosition({3, 1, -2});
    cam->transform().SetEulerAngles({0, yaw, 0});
    glm::vec3 eye = cam->transform().position();
    glm::mat4 vp = cam->ProjectionMatrix(16.0f / 9.0f) * cam->ViewMatrix();
    auto screenX = [&](glm::vec3 p) {
      glm::vec4 c = vp * glm::vec4(p, 1.0f);
      return c.x / c.w;
    };
    glm::vec3 ahead = eye + 10.0f * cam->transform().forward();
    EXPECT_NEAR(screenX(ahead), 0.0f, 1e-4f) << "yaw " << yaw;
    EXPECT_GT(screenX(ahead + 3.0f * cam->transform().right()), 0.2f) << "yaw " << yaw;
    EXPECT_LT(screenX(ahead - 3.0f * cam->transform().right()), -0.2f) << "yaw " << yaw;
  }
}

}  // namespace
}  // namespace hl
