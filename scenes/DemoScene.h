// A small engine demonstration scene: a beacon that ticks on the scaled
// clock, blinks a lamp with a sequence and counts physics steps.
#pragma once

#include "platform/core/SceneLoader.h"

namespace hl {

void RegisterDemoScene(SceneLoader& loader, int buildIndex);

}  // namespace hl
