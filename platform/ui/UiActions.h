// An ordered list of actions that a UI control runs (a button's clicks, a
// slider's value changes). Actions are plain functions or named operations
// of a component; an operation whose component is gone is skipped. Adding
// or removing while the list runs takes effect from the next run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Operations.h"

namespace hl {

class Component;
class World;

using UiListenerId = uint64_t;

class UiActions {
 public:
  UiListenerId Add(std::function<void()> action);
  // Calls `op` of `target` with `arg` (none, int, float or string).
  UiListenerId AddOperation(Component* target, std::string op, OpArg arg = {});
  bool Remove(UiListenerId id);
  void RemoveAll();
  std::size_t size() const { return entries_.size(); }
  // Whether an action calls operation `op` of a live component (with `arg`
  // when one is given): what a control does, as a player reads its label.
  bool Calls(std::string_view op, const OpArg* arg = nullptr) const;

  // Runs every action in the order added; an error in one is logged and
  // the rest still run.
  void Run(World& world, const char* what) const;

 private:
  struct Entry {
    UiListenerId id;
    std::function<void()> action;
    Ref<Component> target;
    bool isOperation = false;
    std::string op;
    OpArg arg;
  };
  std::vector<Entry> entries_;
  UiListenerId next_ = 1;
};

}  // namespace hl
