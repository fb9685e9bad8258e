#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// A list of listeners a widget calls (a button's click, a slider's new value).
// Code listeners are std::function; a persistent listener names an exposed method
// of a behaviour, which Instantiate remaps like any other reference, so a cloned
// button calls the clone's own controller.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener fn) {
    if (!fn) return 0;
    int id = nextId_++;
    listeners_.push_back({id, std::move(fn), nullptr, {}});
    return id;
  }
  int AddPersistentListener(Behaviour* target, std::string method) {
    if (!target) {
      LogError("UiEvent.AddPersistentListener: no target for '" + method + "'; nothing bound");
      return 0;
    }
    int id = nextId_++;
    listeners_.push_back({id, nullptr, Ref<Behaviour>(target), std::move(method)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  // Listeners added or removed by a listener take effect from the next call.
  void Invoke(Args... args) {
    auto copy = listeners_;
    for (auto& e : copy) {
      if (e.fn) {
        e.fn(args...);
      } else if (Behaviour* b = e.target.get()) {
        if (!b->SendMessage(e.method))
          LogError("UiEvent: '" + e.method + "' is not an exposed method of '" +
                   (b->gameObject() ? b->gameObject()->name() : std::string("?")) + "'");
      }
    }
  }

 private:
  struct Entry {
    int id;
    Listener fn;
    Ref<Behaviour> target;
    std::string method;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
