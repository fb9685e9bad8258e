/*
 * Gathers three sources of trouble each frame, the economy manager's recovery text, the preference
 * store's load problem and the count of failed atomic writes, and turns them into lines of one
 * queue. Update hides an expired line before it shows the next, so a single panel serves them in
 * turn. Queue drops a text that is already pending, and Show sets text, size and hide time
 * together.
 */
#include "game/progress/SaveProblemNotice.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/EconomyManager.h"

namespace game {

engine::Ref<SaveProblemNotice> SaveProblemNotice::instance;

namespace {

// What the start's load did about a preference store it could not read.
std::string SettingsNotice(const engine::Prefs::LoadProblem& problem) {
  if (!problem.damaged) return "";
  if (problem.restored) return "Your settings file was damaged; restored from its backup";
  return "Your settings could not be read and start anew; a copy is kept as " +
         (problem.keptAs.empty() ? std::string("nothing") : problem.keptAs);
}

}  // namespace

void SaveProblemNotice::Awake() {
  // A duplicate destroys its own object at once, so nothing after that call may touch members.
  if (instance && instance.get() != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // Failures before the notice existed (a read-only folder at start) count too.
  seenFailures_ = 0;
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void SaveProblemNotice::Update() {
  engine::GameObject* p = panel.get();
  if (!p) return;
  // Must run before Show, which may resize the panel to recoverySize; a later failure line
  // restores the size kept here.
  if (auto* rect = p->GetComponent<engine::RectTransform>(); rect && failureSize_.x == 0.0f)
    failureSize_ = rect->sizeDelta;
  EconomyManager* manager = EconomyManager::instance.get();
  if (manager && !manager->recoveryNotice.empty()) {
    Queue({manager->recoveryNotice, recoverySeconds, recoverySize});
    manager->recoveryNotice.clear();
  }
  if (std::string settings = SettingsNotice(engine::Prefs::TakeLoadProblem()); !settings.empty())
    Queue({std::move(settings), recoverySeconds, recoverySize});
  // Several failures between two frames are seen as one change of the count and give one notice.
  if (const std::uint64_t failures = engine::FailedAtomicWrites(); failures != seenFailures_) {
    seenFailures_ = failures;
    Queue({kText, showSeconds, failureSize_});
  }
  if (p->ActiveSelf() && engine::Time::unscaledTime() >= hideAt_) p->SetActive(false);
  if (!p->ActiveSelf() && !waiting_.empty()) {
    Show(waiting_.front());
    waiting_.pop_front();
  }
}

// A line already up or waiting is not queued twice; one that is up stays longer.
void SaveProblemNotice::Queue(Line line) {
  // The panel is used unchecked because Update, the caller, has already returned when it is null.
  // With 4 seconds, a line shown at 10 and repeated at 12 stays until 16, not 14.
  if (panel->ActiveSelf() && Text() == line.text) {
    hideAt_ = engine::Time::unscaledTime() + line.seconds;
    return;
  }
  for (const Line& w : waiting_)
    if (w.text == line.text) return;
  waiting_.push_back(std::move(line));
}

// Real time: the notice also comes and goes while the game is paused.
void SaveProblemNotice::Show(const Line& line) {
  if (engine::Text* t = label.get()) t->text = line.text;
  if (auto* rect = panel->GetComponent<engine::RectTransform>(); rect && line.size.x > 0.0f)
    rect->sizeDelta = line.size;
  hideAt_ = engine::Time::unscaledTime() + line.seconds;
  panel->SetActive(true);
  engine::Log("Notice: " + line.text);
}

std::string SaveProblemNotice::Text() const {
  const engine::Text* t = label.get();
  return t ? t->text : std::string(kText);
}

// Also false while a parent is inactive, although the hide time keeps running.
bool SaveProblemNotice::Showing() const {
  const engine::GameObject* p = panel.get();
  return p && p->ActiveInHierarchy();
}

}  // namespace game
