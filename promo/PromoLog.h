// The log of the cross-promotion classes. Both promotion handlers, the
// descriptor reader and the cache records write under one name, by which
// the publisher's log readers and our tests find every promotion line,
// whichever class wrote it.
#pragma once

#include "platform/core/ClassLog.h"

namespace hl {

inline constexpr ClassLog kPromoLog{"SelfCrossPromo"};

}  // namespace hl
