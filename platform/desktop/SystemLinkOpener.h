// The desktop's link opener: the system's opener program, started without a
// shell and never waited for.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Application.h"

namespace hl {

// `program` is looked up on PATH and gets the link as its one argument.
std::unique_ptr<LinkOpener> MakeSystemLinkOpener(std::string program = "xdg-open");

}  // namespace hl
