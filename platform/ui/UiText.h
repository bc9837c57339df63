// A text label.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace hl {

// Holds a label's source string and style. Inspect passes the string through Localization when the
// label has a game object; ReferenceReadout returns it as stored.
class UiText : public Component {
  HL_COMPONENT(UiText)

 public:
  enum class Alignment { Left, Center, Right };

  std::string text;
  float fontSize = 36.0f;
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  Alignment alignment = Alignment::Center;

  void SetText(std::string t) { text = std::move(t); }

  void Inspect(Inspector& in) override;
  Value ReferenceReadout() const override { return Value(text); }
};

}  // namespace hl
