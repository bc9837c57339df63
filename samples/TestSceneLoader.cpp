// A missing loader or ad object is a log line, not a crash.
#include "samples/TestSceneLoader.h"

#include "ads/AdsLoader.h"
#include "loading/LoadingManager.h"
#include "platform/core/Log.h"

namespace hl {
namespace {

// Moves between two sample scenes by giving the loading manager the target and the scene being
// left, then calls an ad placement; an absent manager is logged, an absent ad object skipped
// silently.
void Load(const char* to, const char* from) {
  if (LoadingManager* loader = LoadingManager::instance())
    loader->LoadLevel(to, from);
  else
    Log::Error(std::string("TestSceneLoader: no LoadingManager in this scene; ") + to + " not loaded");
}

}  // namespace

void TestSceneLoader::LoadSecondScene() {
  Load("SecondScene", "FirstScene");
  // Load reports no result, so the placement is called even when the scene was not loaded.
  if (AdsLoader* ads = AdsLoader::instance()) ads->MainMenu_Ads();
}

void TestSceneLoader::LoadFirstScene() {
  Load("FirstScene", "SecondScene");
  if (AdsLoader* ads = AdsLoader::instance()) ads->GameOver_HomeAds();
}

void TestSceneLoader::Describe(OpBinder& b) {
  b.Op("LoadSecondScene", &TestSceneLoader::LoadSecondScene);
  b.Op("LoadFirstScene", &TestSceneLoader::LoadFirstScene);
}

}  // namespace hl
