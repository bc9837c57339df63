// The native ad billboard that stands in a 3D scene: a framed board on two
// posts with the ad's headline, icon, image, star row, store name and call
// to action, filled by AdmobNativeAd. The board faces its +z axis.
#pragma once

#include <glm/vec3.hpp>

namespace hl {

class AdmobNativeAd;
class GameObject;
class Scene;
class SceneLoader;

// Builds the billboard under `parent` at `at`, turned `yaw` degrees, in the
// scene being built. The pictures and texts it starts with are its own, so
// an unfilled board still looks like a board.
AdmobNativeAd* BuildNativeAdBillboard(Scene& scene, GameObject* parent, glm::vec3 at, float yaw);

// "BillboardPreview": the billboard alone on a lawn with a camera before
// it, for looking at the native ad on the desktop.
void RegisterBillboardPreviewScene(SceneLoader& loader, int buildIndex);

}  // namespace hl
