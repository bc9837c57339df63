// Image fill: kept in 0..1 so a bar can never over- or under-draw.
#include "platform/ui/UiImage.h"

#include <cmath>

namespace hl {

void UiImage::SetFillAmount(float amount) {
  if (std::isnan(amount)) amount = 0.0f;
  fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

void UiImage::Inspect(Inspector& in) {
  in.Field("fillAmount", fillAmount_);
  in.Field("sprite", sprite);
  in.Field("raycastTarget", raycastTarget);
  in.Field("pictureOnly", pictureOnly);
}

}  // namespace hl
