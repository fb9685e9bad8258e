#include "game/progress/SaveProblemNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"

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
  // Real time: the notice also comes and goes while the game is paused.
  const double now = engine::Time::unscaledTime();
  if (const std::uint64_t failures = engine::FailedAtomicWrites(); failures != seenFailures_) {
    seenFailures_ = failures;
    hideAt_ = now + showSeconds;
    p->SetActive(true);
  } else if (p->ActiveSelf() && now >= hideAt_) {
    p->SetActive(false);
  }
}

bool SaveProblemNotice::Showing() const {
  const engine::GameObject* p = panel.get();
  return p && p->ActiveInHierarchy();
}

}  // namespace game
