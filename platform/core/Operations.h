// Named operations and inspection fields of a component.
//
// A component lists its operations in Describe(OpBinder&) and its readable
// fields in Inspect(Inspector&). Buttons, timed operations and the scenario
// runner reach operations by name; the runner and the debug overlay read
// fields by name. Listing is done on demand, so a component that registers
// nothing costs nothing.
//
// An operation takes any number of int, float, bool or string parameters
// and may return a value; its entry records the parameters' types (and the
// names given at registration) so callers can check a call and show its
// signature:
//   b.Op("Stop", &Beacon::Stop);
//   b.Op("SetRange", &Beacon::SetRange, {"from", "to"});     // void(int, float)
//   b.Op("FormatTime", &Clock::FormatTime, {"seconds"});     // std::string(int) const
//   b.Func("Sum", [](int a, int b) { return a + b; }, {"a", "b"});
// Buttons, timers and Component::CallOp reach operations of no or one
// argument; the runner calls any of them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/Value.h"

namespace hl {

class Component;
class GameObject;
class Transform;

using OpArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class OpArgType { None, Int, Float, String, Bool };
const char* OpArgTypeName(OpArgType type);

struct OpParam {
  OpArgType type = OpArgType::None;
  std::string name;  // empty when none was given
};

struct OpEntry {
  std::string name;
  // The argument of an operation of no or one parameter (None otherwise);
  // `run` calls it. Operations of more parameters leave `run` empty.
  OpArgType argType = OpArgType::None;
  bool isSequence = false;
  std::function<void(const OpArg&)> run;  // operations of no or one parameter
  std::function<Sequence()> make;         // sequences
  // Every operation: its parameters in declared order, the name of what it
  // returns (empty: nothing), and a call with one argument per parameter,
  // each already of its parameter's type.
  std::vector<OpParam> params;
  std::string returns;
  std::function<Value(const std::vector<OpArg>&)> invoke;

  // "Class.Name(int from, float to) -> string"
  std::string Signature(std::string_view className) const;
};

namespace op_detail {

template <class>
inline constexpr bool kUnsupported = false;

template <class A>
constexpr OpArgType ParamType() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return OpArgType::Bool;
  else if constexpr (std::is_same_v<D, int>) return OpArgType::Int;
  else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return OpArgType::Float;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return OpArgType::String;
  else static_assert(kUnsupported<A>, "operation parameters are int, float, double, bool or string");
}

template <class A>
decltype(auto) ArgAs(const OpArg& a) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return std::get<bool>(a);
  else if constexpr (std::is_same_v<D, int>) return std::get<int>(a);
  else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>) return static_cast<D>(std::get<float>(a));
  else return static_cast<const std::string&>(std::get<std::string>(a));
}

template <class R>
std::string ReturnName() {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_void_v<D>) return "";
  else if constexpr (std::is_same_v<D, bool>) return "bool";
  else if constexpr (std::is_integral_v<D>) return "int";
  else if constexpr (std::is_floating_point_v<D>) return "float";
  else if constexpr (std::is_convertible_v<D, std::string_view>) return "string";
  else return "value";
}

template <class R, class... A, class F, std::size_t... I>
Value Invoke(F& f, const std::vector<OpArg>& args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    f(ArgAs<A>(args[I])...);
    return Value();
  } else if constexpr (std::is_integral_v<std::remove_cvref_t<R>> && !std::is_same_v<std::remove_cvref_t<R>, bool>) {
    return Value(static_cast<int64_t>(f(ArgAs<A>(args[I])...)));  // any integer width
  } else {
    return Value(f(ArgAs<A>(args[I])...));
  }
}

}  // namespace op_detail

class OpBinder {
 public:
  // Find mode: keeps only the entry named `target`. List mode: keeps all.
  static OpBinder Finder(Component* self, std::string_view target) { return OpBinder(self, target, false); }
  static OpBinder Lister(Component* self) { return OpBinder(self, {}, true); }

  // A member function of any number of int, float, bool or string
  // parameters, returning nothing or a value; `paramNames` name the
  // parameters in signatures.
  template <class T, class R, class... A>
  void Op(std::string_view name, R (T::*fn)(A...), std::vector<std::string> paramNames = {}) {
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    AddCallable<R, A...>(name, [t, fn](A... a) -> R { return (t->*fn)(std::forward<A>(a)...); },
                         std::move(paramNames));
  }
  template <class T, class R, class... A>
  void Op(std::string_view name, R (T::*fn)(A...) const, std::vector<std::string> paramNames = {}) {
    if (!Wants(name)) return;
    const T* t = static_cast<const T*>(self_);
    AddCallable<R, A...>(name, [t, fn](A... a) -> R { return (t->*fn)(std::forward<A>(a)...); },
                         std::move(paramNames));
  }
  template <class T>
  void Seq(std::string_view name, Sequence (T::*fn)()) {
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    OpEntry e;
    e.name = std::string(name);
    e.isSequence = true;
    e.make = [t, fn] { return (t->*fn)(); };
    Add(std::move(e));
  }
  // Lambda forms, for operations that are not plain member functions.
  void Action(std::string_view name, std::function<void()> fn) {
    if (!Wants(name)) return;
    AddCallable<void>(name, std::move(fn), {});
  }
  // Any callable of a fixed signature (a lambda without `auto` parameters).
  template <class F>
  void Func(std::string_view name, F fn, std::vector<std::string> paramNames = {}) {
    if (!Wants(name)) return;
    AddFunction(name, std::function(std::move(fn)), std::move(paramNames));
  }
  // A member function over scene objects, called with their names (as a
  // scenario names them): each is looked up in the component's world, a
  // name that finds nothing gets one error line ("MainView.PopUpOnPanel: no
  // object named "x"") and then the function is not called.
  template <class T, class... P>
  void ObjectOp(std::string_view name, void (T::*fn)(P*...), std::vector<std::string> paramNames = {}) {
    static_assert((std::is_same_v<P, GameObject> && ...), "the parameters are scene objects");
    if (!Wants(name)) return;
    T* t = static_cast<T*>(self_);
    AddCallable<void, ObjectName<P>...>(
        name,
        [t, fn, op = std::string(name)](ObjectName<P>... names) {
          GameObject* found[] = {NamedObject(*t, op, names)...};  // in order: each missing name is said
          for (GameObject* o : found)
            if (!o) return;
          CallWithObjects(t, fn, found, std::index_sequence_for<P...>{});
        },
        std::move(paramNames));
  }

  std::vector<OpEntry>& entries() { return entries_; }

 private:
  template <class>
  using ObjectName = std::string;
  // The object named `name` in the world of `self`; none, with the line.
  static GameObject* NamedObject(const Component& self, const std::string& op, const std::string& name);
  template <class T, class Fn, std::size_t N, std::size_t... I>
  static void CallWithObjects(T* t, Fn fn, GameObject* (&objects)[N], std::index_sequence<I...>) {
    (t->*fn)(objects[I]...);
  }

  OpBinder(Component* self, std::string_view target, bool all) : self_(self), target_(target), all_(all) {}
  bool Wants(std::string_view name) const { return all_ || (entries_.empty() && name == target_); }
  void Add(OpEntry e) { entries_.push_back(std::move(e)); }

  template <class R, class... A>
  void AddFunction(std::string_view name, std::function<R(A...)> fn, std::vector<std::string> paramNames) {
    AddCallable<R, A...>(name, std::move(fn), std::move(paramNames));
  }

  template <class R, class... A, class F>
  void AddCallable(std::string_view name, F fn, std::vector<std::string> paramNames) {
    OpEntry e;
    e.name = std::string(name);
    std::size_t i = 0;
    ((e.params.push_back({op_detail::ParamType<A>(), i < paramNames.size() ? paramNames[i] : std::string()}), ++i),
     ...);
    e.returns = op_detail::ReturnName<R>();
    auto shared = std::make_shared<F>(std::move(fn));
    e.invoke = [shared](const std::vector<OpArg>& args) {
      return op_detail::Invoke<R, A...>(*shared, args, std::index_sequence_for<A...>{});
    };
    if constexpr (sizeof...(A) == 0) {
      e.run = [shared](const OpArg&) { (*shared)(); };
    } else if constexpr (sizeof...(A) == 1) {
      e.argType = e.params.front().type;
      e.run = [shared](const OpArg& a) { (*shared)(op_detail::ArgAs<A...>(a)); };
    }
    Add(std::move(e));
  }

  Component* self_;
  std::string_view target_;
  bool all_;
  std::vector<OpEntry> entries_;
};

// What an inspection field that references a scene object (or its
// transform) or a component reads as: a scene object as its name, whether it is active (in the
// hierarchy) and its local scale ("Panel: active, scale (1, 1, 1)"); a
// component as Component::ReferenceReadout (a UI element's state: a label's
// text, a slider's value, an image's fill, whether a button is pressable);
// null when the reference is empty.
Value ObjectReadout(const GameObject* object);
Value ObjectReadout(const Transform* transform);  // its object's readout
Value ComponentReadout(const Component* component);

class Inspector {
 public:
  static Inspector Finder(std::string_view target) { return Inspector(target, false); }
  static Inspector Lister() { return Inspector({}, true); }

  template <class V>
  void Field(std::string_view name, const V& value) {
    if (all_ || (!found_ && name == target_)) {
      fields_.emplace_back(std::string(name), FieldValue(value));
      found_ = true;
    }
  }

  bool found() const { return found_; }
  const std::vector<std::pair<std::string, Value>>& fields() const { return fields_; }

 private:
  Inspector(std::string_view target, bool all) : target_(target), all_(all) {}

  template <class V>
  static Value FieldValue(const V& value) {
    if constexpr (std::is_pointer_v<V>) {
      using P = std::remove_cv_t<std::remove_pointer_t<V>>;
      if constexpr (std::is_same_v<P, GameObject> || std::is_same_v<P, Transform>) {
        return ObjectReadout(value);
      } else if constexpr (std::is_base_of_v<Component, P>) {
        return ComponentReadout(value);
      } else {
        return Value(value);
      }
    } else {
      return Value(value);
    }
  }

  std::string_view target_;
  bool all_;
  bool found_ = false;
  std::vector<std::pair<std::string, Value>> fields_;
};

enum class OpStatus { Ok, NotFound, BadArgument };

}  // namespace hl
