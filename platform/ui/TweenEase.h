// Easing curves of tweens: the usual named set, each in, out and in-out.
#pragma once

#include <optional>
#include <string_view>

namespace hl {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Maps progress t in 0..1 to the eased fraction; 0 and 1 map to themselves.
// Back and elastic curves overshoot in between.
float EaseValue(Ease ease, float t);

const char* EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace hl
