// Rows of the more-apps list.
#include "promo/MoreAppsList.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "promo/PromoLinks.h"
#include "promo/SelfCrossPromoUtils.h"
#include "promo/SelfCrossPromotionHandler.h"

namespace hl {

using Velmora::SelfCrossPromo::SelfCrossPromoUtils;

namespace {

// Keeps the UI rows in step with the handler's descriptor. OnUpdate compares a key of version and
// count with the one last shown and calls Rebuild when they differ; otherwise, while icons are
// missing, it calls RefreshIcons at most twice a second. Rebuild destroys the old rows, creates
// new ones and fills icons_ with each item's index and image, which RefreshIcons then walks to set
// textures.
GameObject* Element(World& world, GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  GameObject* o = world.CreateObject(name, parent);
  o->AddComponent<UiRect>()->SetAnchors(anchor, anchor).SetSize(size).SetPosition(position);
  return o;
}

std::string RowName(int index) { return "MoreAppsRow" + std::to_string(index); }

}  // namespace

void MoreAppsList::OnUpdate() {
  if (!Source) return;
  const auto& desc = Source->_currentDesc;
  // Version 7 with 3 apps gives "7/3". No descriptor gives "", which equals the initial shown_, so
  // nothing is built before the first one arrives; losing a descriptor later clears the rows.
  std::string key = desc ? std::to_string(desc->Version) + "/" + std::to_string(desc->AppsCount) : "";
  if (key != shown_) {
    shown_ = key;
    Rebuild();
  } else if (missingIcons_ > 0 && world().time().real() >= nextIconCheck_) {
    nextIconCheck_ = world().time().real() + 0.5;
    RefreshIcons();
  }
}

void MoreAppsList::Rebuild() {
  // Walks a copy of the child list, so the loop stays valid even if Destroy alters the original.
  for (GameObject* child : std::vector<GameObject*>(gameObject()->children())) world().Destroy(child);
  rows_ = 0;
  icons_.clear();
  const auto& desc = Source->_currentDesc;
  if (!desc) return;
  const std::string& own = world().app().identifier();
  // `i` walks the items while rows_ counts the rows made, so a skipped item leaves no gap: with
  // the game itself at item 1 of 3, rows 0 and 1 show items 0 and 2.
  for (int i = 0; i < desc->AppsCount && rows_ < MaxRows; ++i) {
    const auto& item = desc->Items[static_cast<size_t>(i)];
    if (item.Id && *item.Id == own) continue;  // the game does not promote itself
    std::string name = RowName(rows_);
    GameObject* row = world().CreateObject(name, gameObject());
    // At a RowHeight of 120 the rows sit at -60, -180 and so on, each 110.4 high, which leaves 9.6
    // between neighbours.
    row->AddComponent<UiRect>()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f}).SetSize({-10.0f, RowHeight * 0.92f})
        .SetPosition({0.0f, -RowHeight * (static_cast<float>(rows_) + 0.5f)});
    row->AddComponent<UiImage>()->color = {1.0f, 1.0f, 1.0f, 0.08f};
    // Sizes follow the row height (120 units at full size).
    const float k = RowHeight / 120.0f;
    GameObject* icon = Element(world(), row, name + "Icon", {0.0f, 0.5f}, {60.0f * k, 0.0f}, {96.0f * k, 96.0f * k});
    // Keeps the item index, not the row number, because LoadIcon is asked by item and the two
    // differ after a skipped item.
    icons_.push_back({i, icon->AddComponent<UiImage>()});
    GameObject* title = world().CreateObject(name + "Title", row);
    title->AddComponent<UiRect>()->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}).SetSize({-340.0f * k, 0.0f})
        .SetPosition({-40.0f * k, 0.0f});
    auto* text = title->AddComponent<UiText>();
    text->text = item.AppTitle.value_or("");
    text->fontSize = 38.0f * k;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    text->alignment = UiText::Alignment::Left;
    GameObject* install =
        Element(world(), row, name + "Install", {1.0f, 0.5f}, {-110.0f * k, 0.0f}, {190.0f * k, 80.0f * k});
    install->AddComponent<UiImage>()->color = {0.25f, 0.75f, 0.35f, 1.0f};
    install->AddComponent<UiButton>()->AddListener(PromoLinks::OpenStore(world(), item.Id.value_or("")));
    GameObject* label = world().CreateObject(name + "InstallLabel", install);
    label->AddComponent<UiRect>()->SetAnchors({0, 0}, {1, 1}).SetSize({0, 0});
    auto* l = label->AddComponent<UiText>();
    l->text = "Install";
    l->fontSize = 34.0f * k;
    l->color = {1.0f, 1.0f, 1.0f, 1.0f};
    ++rows_;
  }
  RefreshIcons();
}

void MoreAppsList::RefreshIcons() {
  // Counted afresh on each pass; once it stays 0, OnUpdate stops checking until the next Rebuild.
  missingIcons_ = 0;
  for (auto& [index, image] : icons_) {
    if (image->texture) continue;
    // Only the item's own icon; a pending one fills in when decoded, and
    // one that failed is not decoded again in this run.
    image->texture = Source->LoadIcon(index);
    if (!image->texture) ++missingIcons_;
  }
}

void MoreAppsList::Inspect(Inspector& in) {
  in.Field("rowCount", rows_);
  in.Field("missingIcons", missingIcons_);
}

}  // namespace hl
