// `houndline notifications`: what the notification centre of a data folder
// holds, for a player or tester who wants to see what will come when.
#pragma once

#include <iosfwd>
#include <string>

namespace hl {

// Lists the channels, then the notifications with their fire times in local
// time and their states, one per line. 0, or 1 when the store cannot be read.
int ListNotifications(const std::string& dataFolder, std::ostream& out, std::ostream& err);

}  // namespace hl
