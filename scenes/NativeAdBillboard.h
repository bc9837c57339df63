// The native ad billboard that stands in a 3D scene: a framed board on two
// posts with the ad's headline, icon, image, star row, store name and call
// to action, filled by AdmobNativeAd. The board faces its +z axis.
#pragma once

#include <glm/vec3.hpp>

namespace hl {

class AdmobNativeAd;
class GameObject;
class Scene;

// Builds the billboard under `parent` at `at`, turned `yaw` degrees, in the
// scene being built. The pictures and texts it starts with are its own, so
// an unfilled board still looks like a board.
AdmobNativeAd* BuildNativeAdBillboard(Scene& scene, GameObject* parent, glm::vec3 at, float yaw);

}  // namespace hl
