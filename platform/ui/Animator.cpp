// Boolean parameters of an animation controller.
#include "platform/ui/Animator.h"

namespace hl {

// The map's transparent comparison finds `name` without building a string; one is made only when a
// parameter is first set.
void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(name);
  if (it == bools_.end())
    bools_.emplace(std::string(name), value);
  else
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  // The end check comes first, so a missing name is not dereferenced.
  return it != bools_.end() && it->second;
}

void Animator::Inspect(Inspector& in) {
  in.Field("controller", controller);
  for (auto& [name, value] : bools_) in.Field(name, value);
}

}  // namespace hl
