// Reachability on a machine: its kernel's routing tables.
#include "platform/core/Application.h"

namespace hl {

bool SystemHasDefaultRoute() { return RoutingTableHasDefaultRoute(); }

}  // namespace hl
