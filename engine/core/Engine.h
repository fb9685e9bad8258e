#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// A piece of the engine that takes part in the frame (physics, tweens, animation,
// audio, rendering). Systems are created on first use and live as long as the engine.
class System {
 public:
  virtual ~System() = default;
  // Lower runs first within a phase.
  virtual int Priority() const { return 0; }
  virtual void OnInput() {}
  // After every behaviour's FixedUpdate: the physics step and its callbacks.
  virtual void OnFixedStep(float /*dt*/) {}
  // After LateUpdate: tweens, animators and the IK pass.
  virtual void OnLateUpdate(float /*dt*/, float /*unscaledDt*/) {}
  virtual void OnRender() {}
  // The old scene's objects are gone; the new scene is not built yet.
  virtual void OnSceneUnloaded() {}
};

// Progress of an asynchronous scene load.
struct AsyncOperation {
  int sceneIndex = -1;
  bool isDone = false;
  float progress = 0.0f;
  bool allowSceneActivation = true;
};

using SceneBuilder = std::function<void()>;

namespace detail {
// A small number per system type, so finding a system is an index, not a hash of its
// type's name (physics queries look their world up on every call).
std::size_t NextSystemSlot();
template <class T>
std::size_t SystemSlot() {
  static const std::size_t slot = NextSystemSlot();
  return slot;
}
}  // namespace detail

// Owns every object, runs the frame loop and the routines. One instance is
// current at a time; tests make a fresh one with Engine::Reset().
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Called everywhere, many times a frame: the current engine without a call.
  static Engine& Get() { return current_ ? *current_ : MakeCurrent(); }
  // Drops the current engine with all its objects (their OnDestroy runs), systems
  // and scenes, and starts a fresh one.
  static Engine& Reset();
  // Destroys every object at once, survivors of scene loads included (application exit).
  void DestroyEverything();
  // Leaves the current engine, objects and all, to the operating system at exit: a run
  // that has written everything it keeps need not take its scene apart object by object.
  // The engine stays reachable, so a leak checker counts none of it as lost; a later
  // Get() makes a fresh one.
  static void LeaveForExit();

  // One frame of the loop, with the given unscaled frame time in seconds.
  void RunFrame(float unscaledDt);
  bool InFrame() const { return inFrame_; }
  // False when nothing is drawn or heard (headless runs): what only makes the picture
  // (the camera rig's shots, particles' motion) skips its work. Nothing the game reads
  // changes with it.
  void SetWatched(bool watched) { watched_ = watched; }
  bool Watched() const { return watched_; }

  // Objects.
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  GameObject* CreateTemplate(const std::string& name);
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                          bool keepWorld = false);
  GameObject* Instantiate(const GameObject* original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  void Destroy(GameObject* obj, float delaySeconds = 0.0f);
  void Destroy(Component* component);
  // Dead for everyone at once (handles, searches, callbacks); memory goes at the frame's end.
  void DestroyImmediate(GameObject* obj);
  void DontDestroyOnLoad(GameObject* obj);

  // Scene-wide searches see active, non-template objects only, in creation order.
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& obj : objects_) {
      if (!obj || !Searchable(*obj)) continue;
      if (auto* t = obj->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& obj : objects_) {
      if (!obj || !Searchable(*obj)) continue;
      for (T* t : obj->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  std::size_t ObjectCount() const;
  // Whether the searches above see this object, and where in their order (creation
  // order): for components that keep their own list of instances.
  bool IsSearchable(const GameObject& obj) const { return obj.engine_ == this && Searchable(obj); }
  std::size_t SearchOrder(const GameObject& obj) const { return obj.index_; }

  // Scenes.
  void RegisterScene(int buildIndex, const std::string& name, SceneBuilder build);
  bool HasScene(int buildIndex) const;
  // Outside a frame and outside any callback the load happens at once; inside a frame,
  // or asked for by an input handler or a platform callback, it waits for the end of
  // the (next) frame, so no handler still on the stack sees its objects freed.
  void LoadScene(int buildIndex);
  bool SceneLoadsDeferred() const { return inFrame_ || callbackDepth_ > 0; }
  bool HasPendingSceneLoad() const { return pendingScene_ >= 0; }

  // Marks a stretch of code that dispatches input or platform events to game code.
  class CallbackScope {
   public:
    CallbackScope() : engine_(Engine::Get()) { engine_.callbackDepth_++; }
    ~CallbackScope() { engine_.callbackDepth_--; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

   private:
    Engine& engine_;
  };
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  int ActiveSceneIndex() const { return activeScene_; }
  std::string ActiveSceneName() const;

  // Routines (used through Behaviour).
  RoutineHandle StartRoutine(Behaviour* owner, const std::string& name, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(Behaviour* owner, const std::string* name);
  bool HasRoutine(Behaviour* owner, const std::string& name) const;
  RoutineTask* CurrentTask() const { return currentTask_; }

  // Systems.
  template <class T>
  T& GetSystem() {
    const std::size_t slot = detail::SystemSlot<T>();
    if (slot < systemBySlot_.size() && systemBySlot_[slot])
      return static_cast<T&>(*systemBySlot_[slot]);
    auto sys = std::make_unique<T>();
    T& ref = *sys;
    AddSystem(slot, std::move(sys));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const std::size_t slot = detail::SystemSlot<T>();
    return slot < systemBySlot_.size() ? static_cast<T*>(systemBySlot_[slot]) : nullptr;
  }

  // Application events.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Clock state, read through engine::Time.
  struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
  };
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  // Internal hooks used by GameObject and Behaviour.
  void OnComponentAttached(GameObject& obj, Component& component);
  void OnActiveChanged(GameObject& obj);
  void OnBehaviourEnabledChanged(Behaviour& b);

 private:
  static Engine& MakeCurrent();
  static inline Engine* current_ = nullptr;  // what Current() holds, or null
  bool Searchable(const GameObject& obj) const {
    return !obj.dead_ && obj.activeInHierarchy_ && !obj.isTemplate_;
  }
  void AddSystem(std::size_t slot, std::unique_ptr<System> sys);
  // Behaviours that have a callback, in attach order; an entry is null once its
  // behaviour is gone or turned out not to have it.
  struct CallbackEntry {
    std::uint64_t order;
    Behaviour* behaviour;
  };
  using CallbackList = std::vector<CallbackEntry>;
  void RunStarts();
  template <class Call>
  void RunCallbacks(CallbackList& list, std::uint8_t lacksBit, Call call,
                    bool skipWatchedOnly = false);
  void AddCallbacks(Behaviour& b);
  void ForgetBehaviour(Behaviour& b);
  void Unpark(Behaviour& b);
  void RunFixedSteps();
  void RunRoutines(WaitKind kind);
  bool RoutineReady(const RoutineTask& task, WaitKind phase) const;
  void Resume(RoutineTask& task);
  void ReapRoutines();
  void RunPendingDestroys();
  void RunPendingSceneLoad();
  void PerformSceneLoad(int buildIndex);
  void KillTree(GameObject& obj);
  void KillComponent(GameObject& obj, Component& component);
  void WakeBehaviour(Behaviour& b);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void RunDeferredAwakes(std::size_t from);
  void FreeGraveyard();
  GameObject* CloneTree(const GameObject& src, Transform* parent, struct CloneMaps& maps);

  // Creation order; null where a destroyed object was, until the list is compacted.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::size_t objectHoles_ = 0;
  std::vector<GameObject*> dying_;  // killed this frame, freed at its end
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<Behaviour*> behaviours_;  // slots; nullptr once destroyed
  std::size_t behaviourHoles_ = 0;
  std::uint64_t nextOrder_ = 1;
  // Awake but not started yet, by attach order.
  std::map<std::uint64_t, Behaviour*> pendingStarts_;
  // Awake, not started, and found inactive by a pass: back to pending on activation.
  std::map<std::uint64_t, Behaviour*> parkedStarts_;
  CallbackList updaters_, fixedUpdaters_, lateUpdaters_;
  std::size_t callbackHoles_ = 0;
  std::vector<Behaviour*> deferredAwake_;
  int building_ = 0;
  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double atTime;
  };
  std::vector<PendingDestroy> pendingDestroys_;

  std::vector<std::unique_ptr<RoutineTask>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  RoutineTask* currentTask_ = nullptr;

  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };
  std::map<int, SceneEntry> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::vector<std::pair<std::shared_ptr<AsyncOperation>, std::uint64_t>> asyncLoads_;

  std::vector<std::unique_ptr<System>> systems_;
  std::vector<System*> systemBySlot_;  // by detail::SystemSlot; null where none yet

  Clock clock_;
  bool inFrame_ = false;
  int callbackDepth_ = 0;
  bool watched_ = true;
};

// Shorthands for the current engine, as game code uses them.
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                               bool keepWorld = false) {
  return Engine::Get().Instantiate(original, parent, keepWorld);
}
inline GameObject* Instantiate(const GameObject* original, const Vec3& position,
                               const Quat& rotation, Transform* parent = nullptr) {
  return Engine::Get().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* obj, float delaySeconds = 0.0f) {
  Engine::Get().Destroy(obj, delaySeconds);
}
inline void Destroy(Component* c) { Engine::Get().Destroy(c); }
inline void DestroyImmediate(GameObject* obj) { Engine::Get().DestroyImmediate(obj); }
inline void DontDestroyOnLoad(GameObject* obj) { Engine::Get().DontDestroyOnLoad(obj); }
template <class T>
T* FindObjectOfType() {
  return Engine::Get().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return Engine::Get().FindObjectsOfType<T>();
}

}  // namespace engine
