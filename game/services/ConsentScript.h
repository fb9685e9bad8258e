#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// Asks once whether ads may be personalised, keeps the answer and starts the
// ads with it; on later starts the stored answer starts them without asking.
class ConsentScript final : public engine::Behaviour {
  FLUME_COMPONENT(ConsentScript)
 public:
  // The question belongs to the application's start, not to every return from a race.
  static inline bool startedThisRun = false;

  std::string PrivacyPolicy;
  engine::Ref<engine::GameObject> dialog;

  // True while the question still has to be asked.
  static bool showConsent();
  static bool getuserconsent();
  // The question is on screen and waits for an answer (game time stands still).
  static bool Asking();

  void Start() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;
  void Yes();
  void No();
  void Decline();
  void openPrivacyPolicy();
  void ShowConsentDialog();

 private:
  void Answered(bool consent, const char* button);
  static inline engine::Ref<ConsentScript> asking_;
};

}  // namespace game
