// A free-cash control: asks for a rewarded video when the device is online.
#pragma once

#include "platform/core/Component.h"

namespace hl {

class FreeCashScript : public Component {
  HL_COMPONENT(FreeCashScript)
 public:
  void FreeCashVideoShow();
  void Describe(OpBinder& b) override;
};

}  // namespace hl
