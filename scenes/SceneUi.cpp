// The UI builders the game's scenes share.
#include "scenes/SceneUi.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace hl::sceneui {

// Builds UI objects in layers: Canvas makes a root, Element or Stretched hangs a placed child
// under it, and Image or Text adds something visible to an object made before. Button combines
// these steps in one call. The returned pointers let callers nest further children or adjust the
// new component.
GameObject* Canvas(Scene& scene, const std::string& name, int sortingOrder) {
  GameObject* o = scene.CreateObject(name);
  o->AddComponent<UiCanvas>()->sortingOrder = sortingOrder;
  return o;
}

GameObject* Element(Scene& scene, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<UiRect>()->SetAnchors(anchor, anchor).SetSize(size).SetPosition(position);
  return o;
}

// The object must already carry a UiRect, as those from Element, Stretched and Button do; one from
// Canvas gets none here.
void Compact(GameObject* o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  o->GetComponent<UiRect>()->SetCompact(anchor, position, size);
}

GameObject* Stretched(Scene& scene, GameObject* parent, const std::string& name) {
  GameObject* o = scene.CreateObject(name, parent);
  // Anchors at opposite corners of the parent with no extra size make the rectangle follow the
  // parent's own.
  o->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
  return o;
}

UiImage* Image(GameObject* o, glm::vec4 colour, bool blocksTaps) {
  auto* image = o->AddComponent<UiImage>();
  image->color = colour;
  image->raycastTarget = blocksTaps;
  return image;
}

UiText* Text(GameObject* o, std::string text, float size, glm::vec4 colour) {
  auto* t = o->AddComponent<UiText>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = colour;
  return t;
}

UiButton* Button(Scene& scene, GameObject* parent, const std::string& name, const std::string& label,
                 glm::vec2 anchor, glm::vec2 position, glm::vec2 size, Component* target, const char* op) {
  GameObject* o = Element(scene, parent, name, anchor, position, size);
  Image(o, kButton);
  auto* b = o->AddComponent<UiButton>();
  // Without both a target and an operation name the button is still built, just bound to nothing.
  if (target && op) b->AddOperation(target, op);
  Text(Stretched(scene, o, name + "Label"), label, 40.0f, kInk);
  return b;
}

}  // namespace hl::sceneui
