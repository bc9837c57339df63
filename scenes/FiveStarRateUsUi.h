// The inside of a five-star rate-us pop-up, shared by the mission HUD and
// the main menu: the message, the row of stars and the submit and later
// controls. The caller adds its own leaving controls under LeaveControls.
#pragma once

namespace hl {

class FiveStarRateUs;
class GameObject;
class Scene;

// Fills `popUp` (a panel of about 1000 x 640 canvas units) and adds the
// component to it; `leave` becomes its LeaveControls.
FiveStarRateUs* BuildFiveStarRateUs(Scene& scene, GameObject* popUp, GameObject* leave);

}  // namespace hl
