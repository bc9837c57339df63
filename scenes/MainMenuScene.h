// The main-menu scene "MainMenu": a garage at the end of a street with the
// four dogs (the first on display, the others hidden at their exit points),
// the camera rig that the "DogCamera" parameter moves between the main view
// and the garage, the menu's screens and their controller, and the
// navigation mesh of the garage floor the dogs walk on.
#pragma once

namespace hl {

class World;

inline constexpr const char* kMainMenuSceneName = "MainMenu";

// Registers the scene at `buildIndex` and the settings "StoreDetailsLink"
// and "PublisherPageLink" (the rate-us and more-games pages).
void RegisterMainMenuScene(World& world, int buildIndex);

}  // namespace hl
