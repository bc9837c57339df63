// The game's part of the page's read-only state: balance, the missions
// unlocked, the chosen mission and its outcome, what the dog is doing,
// consent, the video players on screen, and whether the
// settings pop-up is open (where the page offers its reminders switch).
#pragma once

namespace hl {

class PageBridge;

void AddGameReadouts(PageBridge& bridge);

}  // namespace hl
