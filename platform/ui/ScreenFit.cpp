// The picture's area in a window: the window itself when its shape is one
// the layout serves, else the largest centred area of the nearest one.
#include "platform/ui/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace hl {

ScreenViewport ScreenFit::Fit(int windowWidth, int windowHeight) {
  ScreenViewport v;
  v.width = std::max(windowWidth, 1);
  v.height = std::max(windowHeight, 1);
  const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
  if (aspect < kMinAspect) {
    v.height = std::max(1, static_cast<int>(std::floor(static_cast<float>(v.width) / kMinAspect)));
  } else if (aspect > kMaxAspect) {
    v.width = std::max(1, static_cast<int>(std::floor(static_cast<float>(v.height) * kMaxAspect)));
  }
  v.x = (std::max(windowWidth, 1) - v.width) / 2;
  v.y = (std::max(windowHeight, 1) - v.height) / 2;
  return v;
}

}  // namespace hl
