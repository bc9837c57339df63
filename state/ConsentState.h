// The player's privacy consent as the rest of the game sees it. Consent is
// the start-up key "PrivacyPanel": 1 given, absent not asked yet, and 0
// (stored) withdrawn from the menu's privacy screen. While withdrawn the
// analytics send nothing and the ad networks show non-personalised ads only;
// the start-up panel asks again at the next start, and accepting restores
// both.
#pragma once

namespace hl {

class World;

class ConsentState {
 public:
  ConsentState() = delete;
  static constexpr const char* kConsentKey = "PrivacyPanel";
  static constexpr const char* kMenuNoticeKey = "Privacy";

  static bool Withdrawn(World& world);
  // Hands the stored state to the analytics and the ad networks.
  static void Apply(World& world);
  // Withdraws consent (and the menu notice's acceptance), saves and applies.
  static void Withdraw(World& world);
};

}  // namespace hl
