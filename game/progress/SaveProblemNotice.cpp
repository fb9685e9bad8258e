#include "game/progress/SaveProblemNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/EconomyManager.h"

namespace game {

engine::Ref<SaveProblemNotice> SaveProblemNotice::instance;

void SaveProblemNotice::Awake() {
  if (instance && instance.get() != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // Failures before the notice existed were logged; only new ones are shown.
  seenFailures_ = engine::FailedAtomicWrites();
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void SaveProblemNotice::Update() {
  engine::GameObject* p = panel.get();
  if (!p) return;
  if (auto* rect = p->GetComponent<engine::RectTransform>(); rect && failureSize_.x == 0.0f)
    failureSize_ = rect->sizeDelta;
  EconomyManager* manager = EconomyManager::instance.get();
  if (manager && !manager->recoveryNotice.empty()) {
    Show(manager->recoveryNotice, recoverySeconds, recoverySize);
    manager->recoveryNotice.clear();
  }
  if (const std::uint64_t failures = engine::FailedAtomicWrites(); failures != seenFailures_) {
    seenFailures_ = failures;
    Show(kText, showSeconds, failureSize_);
  } else if (p->ActiveSelf() && engine::Time::unscaledTime() >= hideAt_) {
    p->SetActive(false);
  }
}

// Real time: the notice also comes and goes while the game is paused.
void SaveProblemNotice::Show(const std::string& text, float seconds, engine::Vec2 size) {
  if (engine::Text* t = label.get()) t->text = text;
  if (auto* rect = panel->GetComponent<engine::RectTransform>(); rect && size.x > 0.0f)
    rect->sizeDelta = size;
  hideAt_ = engine::Time::unscaledTime() + seconds;
  panel->SetActive(true);
  engine::Log("Notice: " + text);
}

std::string SaveProblemNotice::Text() const {
  const engine::Text* t = label.get();
  return t ? t->text : std::string(kText);
}

bool SaveProblemNotice::Showing() const {
  const engine::GameObject* p = panel.get();
  return p && p->ActiveInHierarchy();
}

}  // namespace game
