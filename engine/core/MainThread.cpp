/*
 * Carries work from any thread to the main loop through one locked queue. Post appends to it, and
 * the system that Attach requests empties it through RunPending.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct Queue {
  std::mutex lock;
  std::vector<std::function<void()>> work;
};
Queue& Pending() {
  static Queue q;
  return q;
}

// Drains the queue at the start of every frame.
class MainThreadSystem final : public System {
 public:
  int Priority() const override { return -1000; }
  void OnInput() override { MainThread::RunPending(); }
};
}  // namespace

void MainThread::Post(std::function<void()> work) {
  // An empty function would throw when called.
  if (!work) return;
  Queue& q = Pending();
  std::lock_guard<std::mutex> hold(q.lock);
  q.work.push_back(std::move(work));
}

void MainThread::Attach() { Engine::Get().GetSystem<MainThreadSystem>(); }

void MainThread::RunPending() {
  std::vector<std::function<void()>> now;
  {
    Queue& q = Pending();
    std::lock_guard<std::mutex> hold(q.lock);
    // Taking the whole batch lets it run unlocked, so work may itself call Post; what it adds
    // waits for the next drain.
    now.swap(q.work);
  }
  for (auto& w : now) w();
}

bool MainThread::HasPending() {
  Queue& q = Pending();
  std::lock_guard<std::mutex> hold(q.lock);
  return !q.work.empty();
}

}  // namespace engine
