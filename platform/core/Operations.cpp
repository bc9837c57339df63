// Names of operation argument types, for messages.
#include "platform/core/Operations.h"

namespace hl {

const char* OpArgTypeName(OpArgType type) {
  switch (type) {
    case OpArgType::None: return "no";
    case OpArgType::Int: return "int";
    case OpArgType::Float: return "float";
    case OpArgType::String: return "string";
  }
  return "?";
}

}  // namespace hl
