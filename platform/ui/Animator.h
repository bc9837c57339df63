// An animation controller driven by named boolean parameters. Game code
// sets them; the front end reads them to pose the object's model.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace hl {

class Animator : public Component {
  HL_COMPONENT(Animator)

 public:
  // The controller's name (which set of poses the front end uses).
  std::string controller;

  void SetBool(std::string_view name, bool value);
  // A parameter never set reads as false.
  bool GetBool(std::string_view name) const;
  const std::map<std::string, bool, std::less<>>& parameters() const { return bools_; }

  void Inspect(Inspector& in) override;

 private:
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace hl
