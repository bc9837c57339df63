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

}  // namespace
}  // namespace hl
