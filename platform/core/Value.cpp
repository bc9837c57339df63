// Value formatting shared by the runner, the inspector and the overlay.
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"

namespace hl {

// Turns a Value into display text. ToString picks a format by the alternative held and leaves
// floating-point numbers and text to FormatFloat, FormatDouble and QuoteJson, which keep no state
// and can be called alone. Strings come out quoted and escaped, object names bare. The constructor
// here copies the object's name, so the text outlives the object; a null pointer leaves the value
// null.
Value::Value(const GameObject* object) {
  if (object) v_ = ObjectName{object->name};
}

std::string FormatFloat(float v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (v == 0.0f) v = 0.0f;  // no "-0"
  char buf[64];
  // Stays in float on purpose: 0.1f gives "0.1", while the same value widened to double would give
  // "0.10000000149011612". The buffer is far longer than any shortest form, so the error code
  // needs no check.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string FormatDouble(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  if (v == 0.0) v = 0.0;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string QuoteJson(std::string_view text) {
  std::string out = "\"";
  // Unsigned matters: as a negative char, a UTF-8 byte such as 0xC3 would pass the test for
  // control characters below; this way it is copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string Value::ToString() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    std::string operator()(float f) const { return FormatFloat(f); }
    std::string operator()(double d) const { return FormatDouble(d); }
    std::string operator()(const std::string& s) const { return QuoteJson(s); }
    std::string operator()(const ObjectName& o) const { return o.name; }
    std::string operator()(glm::vec2 v) const { return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ")"; }
    std::string operator()(glm::vec3 v) const {
      return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
    }
    std::string operator()(const std::vector<std::string>& list) const {
      std::string out = "[";
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        out += QuoteJson(list[i]);
      }
      return out + "]";
    }
  };
  return std::visit(Visitor{}, v_);
}

}  // namespace hl
