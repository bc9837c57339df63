// The billboard as a tester reads it.
#include "ads/NativeAdRunner.h"

#include "ads/AdmobNativeAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/runner/ScenarioRunner.h"

namespace hl {

// Adds one text readout to the scenario runner. The handler looks the billboard object up again on
// every read, so it follows scene changes, and it joins three texts and a star pattern into one
// line.
void ExtendRunnerWithNativeAd(ScenarioRunner& runner) {
  runner.AddReadouts(
      {{"native.billboard",
        "\"TITLE | CALL TO ACTION | STORE | STARS\" of the billboard, a star \"*\" lit, \".\" unlit, \"-\" hidden; "
        "\"no ad\" before one"}},
      [](ScenarioRunner& r, const std::string& target) -> std::optional<Value> {
    // An empty optional marks a target that is not this readout's, while a missing billboard is an
    // error and not a value.
    if (target != "native.billboard") return std::nullopt;
    AdmobNativeAd* ad = r.world().FindObjectOfType<AdmobNativeAd>();
    if (!ad) throw ScenarioError{2, "native.billboard: no billboard in the loaded scenes"};
    if (!ad->unifiedNativeAdLoaded) return Value(std::string("no ad"));
    auto text = [](const TextMesh* t) { return t ? t->text : std::string(); };
    std::string stars;
    for (const ModelRenderer* s : ad->Stars) {
      // One character per entry, in list order; a star without parts counts as unlit. Four lit of
      // five read "****.".
      if (!s || !s->gameObject()->activeInHierarchy()) stars += '-';
      else stars += (!s->parts.empty() && s->parts[0].colour == ad->StarActiveColor) ? '*' : '.';
    }
    return Value(text(ad->Title) + " | " + text(ad->ButtonTitle) + " | " + text(ad->Store) + " | " + stars);
  });
}

}  // namespace hl
