/*
 * Ties coroutines to the task that drives them. A wait parks the running coroutine in its
 * RoutineTask, recording what it waits for; awaiting another Routine runs that one as a sub-step
 * of the same task. The task's leaf names the innermost coroutine, moving down when a sub-step
 * starts and back up when it finishes.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
RoutineTask& TaskOf(Routine::Handle h) {
  RoutineTask* task = h.promise().task;
  if (!task) {
    // A routine awaited something before the engine started it.
    LogError("Routine: a wait was reached outside a started routine; start it with StartCoroutine");
    std::terminate();
  }
  return *task;
}

void Park(Routine::Handle h, WaitKind kind, double until = 0.0) {
  RoutineTask& task = TaskOf(h);
  task.leaf = h;
  task.wait = kind;
  task.until = until;
  task.waitFrame = Engine::Get().clock().frameCount;
}
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A stopped task (a sub-step threw) does not carry on in its parent.
  if (p.parent && !(p.task && p.task->stopped)) {
    // The leaf moves up before the parent resumes, so the parent's next wait finds the task in
    // step.
    if (p.task) p.task->leaf = p.parent;
    return p.parent;
  }
  if (p.task) p.task->done = true;
  // Control returns to whoever resumed the routine.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type; the exception ends here, and the stopped flag keeps
    // FinalAwaiter from resuming the parent.
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    LogError("Routine stopped by an unknown exception");
  }
  if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  // The sub-step inherits the task, without which its own waits would end in TaskOf's error.
  child.task = parent.promise().task;
  child.parent = parent;
  if (child.task) child.task->leaf = handle_;
  return handle_;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  // Stored as a moment, not a length: waiting 2.5 seconds at time 10 gives 12.5.
  Park(h, WaitKind::Seconds, Engine::Get().clock().time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  Park(h, WaitKind::SecondsRealtime, Engine::Get().clock().unscaledTime + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const { Park(h, WaitKind::NextFrame); }

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { Park(h, WaitKind::EndOfFrame); }

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { Park(h, WaitKind::FixedUpdate); }

void WaitUntil::await_suspend(Routine::Handle h) const {
  Park(h, WaitKind::Until);
  // Copied, so the task holds its own predicate.
  TaskOf(h).predicate = predicate;
}

}  // namespace engine
