// Consent is one stored int; the clock stands still while the panel waits
// so that nothing on the scaled clock (the splash's 3 s included) runs
// before the player has agreed.
#include "startup/PrivacyWork.h"

#include <sstream>

#include "startup/LoadingSplashPrivacy.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "state/ConsentState.h"

namespace hl {

// Decides at scene creation whether the player still has to consent. With consent stored, the
// timed loader starts and the panel is hidden; otherwise the clock is stopped and the panel waits
// for AcceptPrivacy, which stores the answer, restarts the clock and adds the same loader.
// Separately, OnStart picks the selected account's document link from the setting or these
// built-in six, and VisitWeb opens it.
std::vector<std::string> PrivacyWork::DefaultDocumentLinks() {
  return {
      "https://houndline.example/privacy-policy.html",
      "https://ternhollow.example/privacy-policy.html",
      "https://copperwren.example/privacy-policy.html",
      "https://vale-games.example/privacy-policy.html",
      "https://thedriftlinestudio.example/privacy-policy.html",
      "https://kestrelforge.example/privacy-policy.html",
  };
}

// Succeeds with exactly kAccountCount links or not at all: given five links, or one without an
// http or https prefix, it returns false and leaves out untouched.
bool PrivacyWork::ParseDocumentLinks(const std::string& value, std::vector<std::string>& out) {
  std::istringstream in(value);
  std::vector<std::string> links;
  for (std::string link; in >> link;) {
    if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0) return false;
    links.push_back(link);
  }
  if (links.size() != kAccountCount) return false;
  out = std::move(links);
  return true;
}

// The position in the list is the account number, so a setting that fails to parse is replaced as
// a whole, never mixed with defaults.
std::vector<std::string> PrivacyWork::DocumentLinks(const Application& app) {
  std::vector<std::string> links;
  if (ParseDocumentLinks(app.GetString(kLinksSetting), links)) return links;
  return DefaultDocumentLinks();
}

void PrivacyWork::OnCreate() {
  World& w = world();
  ConsentState::Apply(w);
  // The loader gets its own object because the panel is deactivated, and a component on it would
  // be deactivated too.
  EmptyObj = w.CreateObjectIn(*gameObject()->scene(), "SceneLoaderObj");
  PrivacyPannel = gameObject();
  if (w.prefs().GetInt(kPrivacyPanelKey, 0) == 1) {
    EmptyObj->AddComponent<LoadingSplashPrivacy>();
    PrivacyPannel->SetActive(false);
  } else {
    w.time().SetScale(0.0f);
    PrivacyPannel->SetActive(true);
  }
}

void PrivacyWork::OnStart() {
  int account = static_cast<int>(SelectedAccountName);
  // The enum can hold a number outside the list, so it is checked before it becomes an index; on
  // failure PrivacyURL keeps its previous value.
  if (account < 0 || account >= kAccountCount) {
    Log::Warning("PrivacyWork: account " + std::to_string(account) + " has no privacy document; the link stays " +
                 (PrivacyURL.empty() ? std::string("empty") : PrivacyURL));
    return;
  }
  PrivacyURL = DocumentLinks(world().app())[static_cast<std::size_t>(account)];
}

void PrivacyWork::AcceptPrivacy() {
  World& w = world();
  // The loader's wait runs on the scaled clock, so at scale 0 its 3 s would never pass.
  w.time().SetScale(1.0f);
  w.prefs().SetInt(kPrivacyPanelKey, 1);
  // Consent holds until withdrawn: written now, not only at quit.
  w.prefs().Save();
  ConsentState::Apply(w);
  if (EmptyObj) EmptyObj->AddComponent<LoadingSplashPrivacy>();
  if (PrivacyPannel) PrivacyPannel->SetActive(false);
}

void PrivacyWork::VisitWeb() {
  if (PrivacyURL.empty()) {
    Log::Warning("PrivacyWork.VisitWeb: no privacy document link");
    return;
  }
  world().app().OpenURL(PrivacyURL);
}

void PrivacyWork::Describe(OpBinder& b) {
  b.Op("AcceptPrivacy", &PrivacyWork::AcceptPrivacy);
  b.Op("VisitWeb", &PrivacyWork::VisitWeb);
}

void PrivacyWork::Inspect(Inspector& in) {
  in.Field("EmptyObj", EmptyObj);
  in.Field("PrivacyPannel", PrivacyPannel);
  in.Field("SelectedAccountName", static_cast<int>(SelectedAccountName));
  in.Field("PrivacyURL", PrivacyURL);
}

}  // namespace hl
