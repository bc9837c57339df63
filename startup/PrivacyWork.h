// The start-up scene's consent panel. On the first run it shows and holds
// the game clock at 0 until the player accepts; once accepted (stored under
// "PrivacyPanel") it stays hidden and the splash loader leads on at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hl {

class Application;
class GameObject;

class PrivacyWork : public Component {
  HL_COMPONENT(PrivacyWork)
 public:
  enum class AccountName : int32_t {
    None = 0,
    Tern_Hollow = 1,
    Copper_Wren = 2,
    Vale = 3,
    The_Driftline_Studio = 4,
    Kestrel_Forge = 5,
  };
  static constexpr int kAccountCount = 6;
  static constexpr const char* kPrivacyPanelKey = "PrivacyPanel";
  static constexpr const char* kLinksSetting = "PrivacyDocumentLinks";

  GameObject* EmptyObj = nullptr;
  GameObject* PrivacyPannel = nullptr;
  AccountName SelectedAccountName = AccountName::None;
  std::string PrivacyURL;

  void OnCreate() override;
  void OnStart() override;

  void AcceptPrivacy();
  void VisitWeb();

  // The privacy document of each account, `None` included, from the
  // application's setting (six links separated by spaces) or the defaults.
  static std::vector<std::string> DocumentLinks(const Application& app);
  static std::vector<std::string> DefaultDocumentLinks();
  // Checks a value for the setting: exactly six http(s) links.
  static bool ParseDocumentLinks(const std::string& value, std::vector<std::string>& out);

  void Describe(OpBinder& b) override;
  void Inspect(Inspector& in) override;
};

}  // namespace hl
