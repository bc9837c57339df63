// The scenes a start goes through before the menu: the start-up scene
// (build position 0) brings the long-lived objects and the consent panel;
// the loading scene (build position 1) opens "MainMenu" after 3 s. Also
// registers the setting PrivacyDocumentLinks.
#pragma once

namespace hl {

class World;

inline constexpr const char* kStartUpSceneName = "StartUp";
inline constexpr const char* kLoadingSceneName = "Loading";

// The long-lived objects a start brings (progress, audio, ads); a copy that
// a later scene brings removes itself.
void CreateLongLivedObjects(World& world);

void RegisterStartUpScene(World& world, int buildIndex);
void RegisterLoadingScene(World& world, int buildIndex);

}  // namespace hl
