// Runner commands and targets of the simulated ad networks:
//
//   ads fill NETWORK FORMAT yes|no|RATE   whether the network fills the format
//                                         (NETWORK admob|applovin|tessel|ironsource,
//                                         FORMAT interstitial|rewarded|banner|native)
//   ads latency NETWORK SECONDS           how long the network takes to answer a load
//   ads message NETWORK FORMAT TEXT       the failure message of a load without fill
//   ads ending wait|finish|close|fail     how later shown ads end by themselves
//   ads finish | ads close | ads fail     ends the ad on screen: watched to the
//                                         end, closed early (no reward), failed
//   ads native rating 0..5|none           the AdMob native ad's star rating
//   ads native fill yes|no|RATE           whether AdMob fills native ads
//   ads applovin TEXT                     the AppLovin SDK sends the event TEXT
//                                         (it arrives with the next frame)
//   get ads.personalised                  whether the networks may personalise ads
//   get ads.showing                       "NETWORK FORMAT" of the ad on screen, or null
//   get ads.remaining                     seconds of the rewarded video still to watch
//   get ads.banners                       the banners on screen: "NETWORK POSITION"
//   get ads.ready.NETWORK.FORMAT          whether the network has that ad ready
#pragma once

namespace hl {

class ScenarioRunner;

void AddAdsRunnerCommands(ScenarioRunner& runner);

}  // namespace hl
