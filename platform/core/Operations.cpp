// Operation signatures, argument type names and the readouts of reference
// fields.
#include "platform/core/Operations.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

// Builds the text that describes operations and the values that stand for scene references, and
// resolves object names for operations that take objects. Both object readouts end in the
// GameObject overload, and an empty reference gives a null Value rather than an error.
const char* OpArgTypeName(OpArgType type) {
  switch (type) {
    case OpArgType::None: return "no";
    case OpArgType::Int: return "int";
    case OpArgType::Float: return "float";
    case OpArgType::String: return "string";
    case OpArgType::Bool: return "bool";
  }
  return "?";
}

std::string OpEntry::Signature(std::string_view className) const {
  std::string out = std::string(className) + "." + name + "(";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i) out += ", ";
    out += OpArgTypeName(params[i].type);
    if (!params[i].name.empty()) out += " " + params[i].name;
  }
  out += ")";
  // Tested first because OpBinder::Seq leaves `returns` empty, so a sequence would otherwise look
  // like an operation that returns nothing.
  if (isSequence) out += " -> sequence";
  else if (!returns.empty()) out += " -> " + returns;
  return out;
}

// Logs a failed lookup and returns null; ObjectOp resolves all its names before testing them, so
// two missing names give two error lines and no call.
GameObject* OpBinder::NamedObject(const Component& self, const std::string& op, const std::string& name) {
  GameObject* o = self.world().FindObject(name);
  if (!o) Log::Error(std::string(self.TypeName()) + "." + op + ": no object named \"" + name + "\"");
  return o;
}

Value ObjectReadout(const GameObject* object) {
  if (!object) return Value(nullptr);
  glm::vec3 s = object->transform.localScale;
  return Value::Object(object->name + ": " + (object->activeInHierarchy() ? "active" : "inactive") + ", scale " +
                       Value(s).ToString());
}

Value ObjectReadout(const Transform* transform) {
  // A null transform is passed on as a null object, which the other overload handles.
  return ObjectReadout(transform ? transform->gameObject() : nullptr);
}

Value ComponentReadout(const Component* component) {
  if (!component) return Value(nullptr);
  return component->ReferenceReadout();
}

}  // namespace hl
