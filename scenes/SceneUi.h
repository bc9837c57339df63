// Small builders for the UI of the game's scenes (start-up, loading, menu,
// mission HUD, promotions, samples):
// elements anchored to a point of their parent, stretched ones, images,
// labels and buttons bound to a component's operation.
#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace hl {

class Component;
class GameObject;
class Scene;
class UiButton;
class UiImage;
class UiText;

namespace sceneui {

inline const glm::vec4 kPanel{0.08f, 0.1f, 0.16f, 0.92f};
inline const glm::vec4 kButton{0.95f, 0.75f, 0.1f, 1.0f};
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kInk{0.1f, 0.1f, 0.1f, 1.0f};
// A locked mission tile: dark enough that its number does not show through the padlock.
inline const glm::vec4 kLockedTile{0.02f, 0.04f, 0.09f, 0.9f};

// A canvas root object in `scene`.
GameObject* Canvas(Scene& scene, const std::string& name, int sortingOrder = 0);
GameObject* Element(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size);
GameObject* Stretched(Scene& scene, GameObject* parent, const std::string& name);
// Where `o`, made by Element or Button, goes on a phone's small screen
// (UiRect::SetCompact): a layout of fewer, larger controls.
void Compact(GameObject* o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// `blocksTaps` false: a backdrop that lets taps through to what lies below.
UiImage* Image(GameObject* o, glm::vec4 colour, bool blocksTaps = true);
UiText* Text(GameObject* o, std::string text, float size, glm::vec4 colour = kWhite);
// A yellow button with a dark label; `target` and `op` may be null.
UiButton* Button(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, Component* target, const char* op);

}  // namespace sceneui
}  // namespace hl
