// A coloured rectangle, optionally showing a sprite, optionally filled only
// in part (progress and stat bars).
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/image/RenderTexture.h"

namespace hl {

class UiImage : public Component {
  HL_COMPONENT(UiImage)

 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial };

  glm::vec4 color{1.0f};
  std::string sprite;  // image file or sprite name the front end loads; empty: plain colour
  // A picture in memory (a decoded download, a video frame); shown instead
  // of the sprite when set.
  std::shared_ptr<const RenderTexture> texture;
  FillMethod fillMethod = FillMethod::None;
  // Whether taps stop at this image (so a panel shields the buttons below).
  bool raycastTarget = true;
  // A place for a picture (a video, a downloaded icon): drawn only once its
  // texture or sprite has something to show, never as a blank box before.
  bool pictureOnly = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a NaN reads as 0.
  void SetFillAmount(float amount);

  void Inspect(Inspector& in) override;
  Value ReferenceReadout() const override { return Value(fillAmount()); }

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace hl
