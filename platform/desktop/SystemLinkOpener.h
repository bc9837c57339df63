// The desktop's link opener: the system's opener program, started without a
// shell.
#pragma once

#include <memory>

#include "platform/core/Application.h"

namespace hl {

std::unique_ptr<LinkOpener> MakeSystemLinkOpener();  // xdg-open, no shell

}  // namespace hl
