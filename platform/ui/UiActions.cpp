// Running a control's actions: a snapshot is run, so an action that adds or
// removes actions (a menu rewiring its buttons) changes only the next press.
#include "platform/ui/UiActions.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace hl {

// Keeps a control's actions in one ordered list and runs them on demand. Plain functions and named
// component operations share the same entry type, told apart by isOperation, and one counter
// numbers both kinds from 1, so an id identifies a single entry for Remove. Run works on a copy of
// the list and looks up each operation's target only when its turn comes.
UiListenerId UiActions::Add(std::function<void()> action) {
  Entry e;
  e.id = next_++;
  e.action = std::move(action);
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

// Plain functions never match, since what they do cannot be inspected. A null arg accepts any
// stored argument.
bool UiActions::Calls(std::string_view op, const OpArg* arg) const {
  for (const Entry& e : entries_)
    if (e.isOperation && e.op == op && e.target && (!arg || e.arg == *arg)) return true;
  return false;
}

UiListenerId UiActions::AddOperation(Component* target, std::string op, OpArg arg) {
  Entry e;
  e.id = next_++;
  e.target = target;
  e.isOperation = true;
  e.op = std::move(op);
  e.arg = std::move(arg);
  entries_.push_back(std::move(e));
  return entries_.back().id;
}

bool UiActions::Remove(UiListenerId id) {
  return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
}

void UiActions::RemoveAll() { entries_.clear(); }

void UiActions::Run(World& world, const char* what) const {
  std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot) {
    if (!e.isOperation) {
      if (e.action) world.Guard(nullptr, what, e.action);
      continue;
    }
    Component* target = e.target.Get();
    // Checked per entry, so an operation is skipped when an earlier action in the same run
    // destroyed its component.
    if (!target || target->destroyed()) continue;
    world.Guard(target, what, [&] {
      OpStatus status = target->CallOp(e.op, e.arg);
      if (status != OpStatus::Ok)
        Log::Error(std::string(what) + ": " + std::string(target->TypeName()) + " has no operation " + e.op +
                   (status == OpStatus::BadArgument ? " taking that argument" : ""));
    });
  }
}

}  // namespace hl
