// A printable value: what inspection fields, runner queries and the debug
// overlay show. Formatting rules: ints in decimal, floats in shortest
// round-trip form, true/false, strings in double quotes with JSON escapes,
// object references as the object's name, null, vectors as (x, y, z).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace hl {

class GameObject;

struct ObjectName {
  std::string name;
};

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, int64_t, float, double, std::string, ObjectName,
                               glm::vec2, glm::vec3, std::vector<std::string>>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool v) : v_(v) {}
  Value(int v) : v_(static_cast<int64_t>(v)) {}
  Value(int64_t v) : v_(v) {}
  Value(unsigned v) : v_(static_cast<int64_t>(v)) {}
  Value(float v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(std::string_view v) : v_(std::string(v)) {}
  Value(glm::vec2 v) : v_(v) {}
  Value(glm::vec3 v) : v_(v) {}
  Value(std::vector<std::string> v) : v_(std::move(v)) {}  // prints as a JSON array
  Value(const GameObject* object);                         // name, or null

  static Value Object(std::string name) {
    Value v;
    v.v_ = ObjectName{std::move(name)};
    return v;
  }

  bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
  const Storage& Get() const { return v_; }
  std::string ToString() const;

 private:
  Storage v_;
};

std::string FormatFloat(float v);
std::string FormatDouble(double v);
std::string QuoteJson(std::string_view text);

}  // namespace hl
