// Named operations and inspection fields of a component.
//
// A component lists its operations in Describe(OpBinder&) and its readable
// fields in Inspect(Inspector&). Buttons, timed operations and the scenario
// runner reach operations by name; the runner and the debug overlay read
// fields by name. Listing is done on demand, so a component that registers
// nothing costs nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/Value.h"

namespace hl {

class Component;

using OpArg = std::variant<std::monostate, int, float, std::string>;
enum class OpArgType { None, Int, Float, String };
const char* OpArgTypeName(OpArgType type);

struct OpEntry {
  std::string name;
  OpArgType argType = OpArgType::None;
  bool isSequence = false;
  std::function<void(const OpArg&)> run;  // operations
  std::function<Sequence()> make;         // sequences
};

class OpBinder {
 public:
  // Find mode: keeps only the entry named `target`. List mode: keeps all.
  static OpBinder Finder(Component* self, std::string_view target) { return OpBinder(self, target, false); }
  static OpBinder Lister(Component* self) { return OpBinder(self, {}, true); }

  template <class T>
  void Op(std::string_view name, void (T::*fn)()) {
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    Add({std::string(name), OpArgType::None, false, [t, fn](const OpArg&) { (t->*fn)(); }, {}});
  }
  template <class T>
  void Op(std::string_view name, void (T::*fn)(int)) {
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    Add({std::string(name), OpArgType::Int, false, [t, fn](const OpArg& a) { (t->*fn)(std::get<int>(a)); }, {}});
  }
  template <class T>
  void Op(std::string_view name, void (T::*fn)(float)) {
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    Add({std::string(name), OpArgType::Float, false, [t, fn](const OpArg& a) { (t->*fn)(std::get<float>(a)); }, {}});
  }
  template <class T>
  void Op(std::string_view name, void (T::*fn)(std::string)) {
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    Add({std::string(name), OpArgType::String, false,
         [t, fn](const OpArg& a) { (t->*fn)(std::get<std::string>(a)); }, {}});
  }
  template <class T>
  void Op(std::string_view name, void (T::*fn)(const std::string&)) {
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    Add({std::string(name), OpArgType::String, false,
         [t, fn](const OpArg& a) { (t->*fn)(std::get<std::string>(a)); }, {}});
  }
  template <class T>
  void Seq(std::string_view name, Sequence (T::*fn)()) {
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    Add({std::string(name), OpArgType::None, true, {}, [t, fn] { return (t->*fn)(); }});
  }
  // Lambda forms, for operations that are not plain member functions.
  void Action(std::string_view name, std::function<void()> fn) {
    if (!Wants(name)) return;
    Add({std::string(name), OpArgType::None, false, [fn = std::move(fn)](const OpArg&) { fn(); }, {}});
  }

  std::vector<OpEntry>& entries() { return entries_; }

 private:
  OpBinder(Component* self, std::string_view target, bool all) : self_(self), target_(target), all_(all) {}
  bool Wants(std::string_view name) const { return all_ || (entries_.empty() && name == target_); }
  void Add(OpEntry e) { entries_.push_back(std::move(e)); }

  Component* self_;
  std::string_view target_;
  bool all_;
  std::vector<OpEntry> entries_;
};

class Inspector {
 public:
  static Inspector Finder(std::string_view target) { return Inspector(target, false); }
  static Inspector Lister() { return Inspector({}, true); }

  template <class V>
  void Field(std::string_view name, const V& value) {
    if (all_ || (!found_ && name == target_)) {
      fields_.emplace_back(std::string(name), Value(value));
      found_ = true;
    }
  }

  bool found() const { return found_; }
  const std::vector<std::pair<std::string, Value>>& fields() const { return fields_; }

 private:
  Inspector(std::string_view target, bool all) : target_(target), all_(all) {}
  std::string_view target_;
  bool all_;
  bool found_ = false;
  std::vector<std::pair<std::string, Value>> fields_;
};

enum class OpStatus { Ok, NotFound, BadArgument };

}  // namespace hl
