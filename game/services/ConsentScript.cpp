/*
 * Decides at start-up whether to ask for ad consent or to start the ads with the stored answer.
 * While the question is open, game time stands still and asking_ points to this object. An answer
 * is saved first, then passed to the ads, and then time runs again.
 */
#include "game/services/ConsentScript.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {
// Without an ads manager the answer is still kept in its static field, which later requests read.
void InitializeAds(bool consent) {
  if (AdsManager::Instance)
    AdsManager::Instance->Initialize(consent);
  else
    AdsManager::userConsent = consent;
}
}  // namespace

bool ConsentScript::showConsent() {
  // The stored value reads the other way round from the name: 0 means the question is still due, 1
  // means it is settled.
  return engine::Prefs::GetInt(PrefKeys::showConsent, PrefDefaults::showConsent) == 0;
}

bool ConsentScript::getuserconsent() {
  return engine::Prefs::GetInt(PrefKeys::setConsent, PrefDefaults::setConsent) != 0;
}

bool ConsentScript::Asking() { return asking_ != nullptr; }

void ConsentScript::Start() {
  const bool firstOfRun = !startedThisRun;
  // Set before the early return below, so a first Start that comes from another scene also uses up
  // the start-up work of this run.
  startedThisRun = true;
  if (engine::Prefs::GetInt(PrefKeys::Coming_From_OtherScene,
                            PrefDefaults::Coming_From_OtherScene) == 1) {
    engine::Prefs::SetInt(PrefKeys::Coming_From_OtherScene, 0);
    return;
  }
  // The start-up work belongs to the application's start: a later load of the
  // menu (after every race) neither asks again nor starts the ads again.
  if (!firstOfRun) return;
  if (showConsent() && dialog) {
    ShowConsentDialog();
  } else if (!showConsent()) {
    const bool consent = getuserconsent();
    InitializeAds(consent);
    engine::Log(std::string("Consent Given as ") + (consent ? "True" : "False"));
  }
  engine::Log("Initailizing start called...");
}

void ConsentScript::OnDestroy() {
  if (asking_ == this) asking_ = nullptr;
}

void ConsentScript::OnApplicationQuit() {
  // Clears the marker on quitting, so the next run's first Start is not taken for a return from
  // another scene.
  if (engine::Prefs::GetInt(PrefKeys::Coming_From_OtherScene, 0) == 1)
    engine::Prefs::SetInt(PrefKeys::Coming_From_OtherScene, 0);
}

void ConsentScript::ShowConsentDialog() {
  if (!dialog) return;
  dialog->SetActive(true);
  asking_ = this;
  engine::Time::SetTimeScale(0.0f);
}

void ConsentScript::Answered(bool consent, const char* button) {
  if (dialog) dialog->SetActive(false);
  if (asking_ == this) asking_ = nullptr;
  engine::Prefs::SetInt(PrefKeys::setConsent, consent ? 1 : 0);
  engine::Log(std::string("Consent: ") + button + " pressed Consent Given " +
              std::to_string(engine::Prefs::GetInt(PrefKeys::setConsent, 0)));
  InitializeAds(consent);
  engine::Time::SetTimeScale(1.0f);
}

void ConsentScript::Yes() {
  engine::Prefs::SetInt(PrefKeys::showConsent, 1);
  Answered(true, "Yes");
}

void ConsentScript::No() {
  engine::Prefs::SetInt(PrefKeys::showConsent, 1);
  Answered(false, "No");
}

// Leaves showConsent untouched, unlike Yes and No, so a question that was still due is due again
// in the next run.
void ConsentScript::Decline() { Answered(false, "Decline"); }

void ConsentScript::openPrivacyPolicy() {
  engine::Prefs::SetInt(PrefKeys::showConsent, 1);
  if (!PrivacyPolicy.empty()) engine::Application::OpenURL(PrivacyPolicy);
}

}  // namespace game
