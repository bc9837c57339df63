// The engine's JSON reader and writer. This is the only file that includes
// the JSON library; everything else reads and writes JSON through it.
#pragma once

#include <nlohmann/json.hpp>

namespace hl {

using Json = nlohmann::json;

}  // namespace hl
