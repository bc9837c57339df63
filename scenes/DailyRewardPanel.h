// The daily-reward pop-up for a menu canvas: today's prize with its claim
// control, and after a claim the five-second offer to double the prize by
// a rewarded video. The panel starts hidden; DailyRewardCalendar.Open and
// Close show and hide it (wire a menu button to Open).
#pragma once

namespace hl {

class DailyRewardCalendar;
class GameObject;
class Scene;

// Builds the panel under `canvas` (an object with a UiCanvas). Objects:
// "DailyRewardPanel" (the calendar), "DailyClaimButton", "DailyPrizeText",
// "DailyCloseButton", "DailyResultPanel" (the doubling offer),
// "DailyDoubleButton", "DailyDoubleBar", "DailyDoubleCounter".
DailyRewardCalendar* BuildDailyRewardPanel(Scene& scene, GameObject* canvas);

}  // namespace hl
