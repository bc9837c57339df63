// "ModelPreview": a small street with every kind of model, actors posed by
// their animation parameters, a minimap and a bit of UI. The front end's
// own check picture and the scene `houndline play --scene ModelPreview`
// shows; it is not part of the game's scene list.
#pragma once

namespace hl {

class SceneLoader;

void RegisterDesktopPreviewScene(SceneLoader& loader, int buildIndex);

}  // namespace hl
