// Slider values and their value-changed actions.
#include "platform/ui/UiSlider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace hl {
namespace {

TEST(UiSliderTest, ValueChangesNotifyOnceWithTheClampedValue) {
  World world;
  auto* slider = world.CreateObject("Music")->AddComponent<UiSlider>();
  slider->SetRange(-80.0f, 0.0f);
  EXPECT_EQ(slider->value(), 0.0f);  // kept inside the range
  std::vector<float> seen;
  int plain = 0;
  slider->AddValueListener([&](float v) { seen.push_back(v); });
  slider->AddListener([&] { ++plain; });
  slider->SetValue(-20.0f);
  slider->SetValue(-20.0f);  // no change, no event
  slider->SetValue(-200.0f);
  slider->SetValue(-100.0f);  // clamps to the same -80
  slider->SetValue(NAN);      // refused
  // Five calls give two events: the repeated -20, the -100 that clamps to the value already held
  // and the NaN are all silent.
  EXPECT_EQ(seen, (std::vector<float>{-20.0f, -80.0f}));
  EXPECT_EQ(plain, 2);
  slider->SetValueWithoutNotify(-40.0f);
  EXPECT_EQ(slider->value(), -40.0f);
  // -40 lies 40 above the low end of a range 80 long, so 40 / 80 = 0.5.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(UiSliderTest, WholeNumbersRoundAndDragsNeedADraggableSlider) {
  World world;
  GameObject* o = world.CreateObject("Quality");
  auto* slider = o->AddComponent<UiSlider>();
  slider->wholeNumbers = true;
  slider->SetRange(0.0f, 2.0f);
  int events = 0;
  slider->AddListener([&] { ++events; });
  // 1.4 rounds to 1, a change from the value before, so this drag gives the one event counted
  // below.
  EXPECT_TRUE(slider->Drag(1.4f));
  EXPECT_EQ(slider->value(), 1.0f);
  // True says that the slider took the drag, not that its value changed.
  EXPECT_TRUE(slider->Drag(0.6f));  // rounds to the value it has: no event
  EXPECT_EQ(events, 1);
  o->SetActive(false);
  EXPECT_EQ(slider->WhyNotDraggable(), "inactive");
  // A refused drag returns false and must leave the value as it was.
  EXPECT_FALSE(slider->Drag(2.0f));
  EXPECT_EQ(slider->value(), 1.0f);
}

}  // namespace
}  // namespace hl
