#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/CloneContext.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::unique_ptr<Engine>& Current() {
  static std::unique_ptr<Engine> engine;
  return engine;
}
}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
  // Routine frames first: they may hold handles into objects.
  for (auto& task : routines_) {
    if (task->root) task->root.destroy();
  }
  routines_.clear();
  for (auto& obj : objects_) obj->Kill();
  objects_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  systems_.clear();
}

Engine& Engine::Get() {
  auto& e = Current();
  if (!e) e = std::make_unique<Engine>();
  return *e;
}

Engine& Engine::Reset() {
  auto& e = Current();
  // Objects go while this engine is still current, so OnDestroy callbacks that
  // reach for Engine::Get() find the engine they belong to.
  if (e) e->DestroyEverything();
  e.reset();
  e = std::make_unique<Engine>();
  return *e;
}

void Engine::DestroyEverything() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.dead_ && !o.transform_->parent_) KillTree(o);
  }
  FreeGraveyard();
}

// ---------------------------------------------------------------- frame loop

void Engine::RunFrame(float unscaledDt) {
  if (inFrame_) {
    LogError("Engine.RunFrame called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  Clock& c = clock_;
  c.frameCount++;
  c.unscaledDeltaTime = unscaledDt < 0.0f ? 0.0f : unscaledDt;
  c.unscaledTime += c.unscaledDeltaTime;
  c.deltaTime = std::min(c.unscaledDeltaTime * c.timeScale, c.maximumDeltaTime);
  c.time += c.deltaTime;

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();
  RunFixedSteps();

  RunStarts();
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->IsActiveAndEnabled()) b->Update();
  }
  RunRoutines(WaitKind::NextFrame);

  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->IsActiveAndEnabled()) b->LateUpdate();
  }
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->OnLateUpdate(c.deltaTime, c.unscaledDeltaTime);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();
  RunRoutines(WaitKind::EndOfFrame);

  RunPendingDestroys();
  RunPendingSceneLoad();
  ReapRoutines();
  FreeGraveyard();
  inFrame_ = false;
}

void Engine::RunFixedSteps() {
  Clock& c = clock_;
  c.accumulator += c.deltaTime;
  // A small tolerance so 1/120-second frames give exactly 5 steps in 0.1 s.
  const double eps = 1e-7;
  while (c.accumulator + eps >= c.fixedDeltaTime && c.fixedDeltaTime > 0.0f) {
    c.accumulator -= c.fixedDeltaTime;
    if (c.accumulator < 0) c.accumulator = 0;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    RunStarts();
    for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->started_ && b->IsActiveAndEnabled()) b->FixedUpdate();
    }
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(c.fixedDeltaTime);
    RunRoutines(WaitKind::FixedUpdate);
    c.inFixedStep = false;
  }
}

void Engine::RunStarts() {
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || b->started_ || !b->awoken_ || !b->IsActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this, name));
  GameObject* raw = obj.get();
  objects_.push_back(std::move(obj));
  if (parent) raw->transform()->SetParent(parent, false);
  return raw;
}

GameObject* Engine::CreateTemplate(const std::string& name) {
  GameObject* t = CreateObject(name);
  t->isTemplate_ = true;
  return t;
}

void Engine::OnComponentAttached(GameObject& obj, Component& component) {
  auto* b = component.AsBehaviour();
  if (!b) return;
  b->slot_ = behaviours_.size();
  behaviours_.push_back(b);
  if (obj.isTemplate_) return;
  if (building_ > 0) {
    deferredAwake_.push_back(b);
    return;
  }
  if (obj.activeInHierarchy_) {
    WakeBehaviour(*b);
    if (b->IsAlive() && b->enabled_) EnableBehaviour(*b);
  }
}

void Engine::WakeBehaviour(Behaviour& b) {
  if (b.awoken_) return;
  b.awoken_ = true;
  b.Awake();
}

void Engine::EnableBehaviour(Behaviour& b) {
  if (b.onEnableCalled_ || !b.IsAlive()) return;
  b.onEnableCalled_ = true;
  b.OnEnable();
}

void Engine::DisableBehaviour(Behaviour& b) {
  if (!b.onEnableCalled_) return;
  b.onEnableCalled_ = false;
  StopRoutines(&b, nullptr);
  b.OnDisable();
}

void Engine::OnActiveChanged(GameObject& obj) {
  if (obj.isTemplate_ || obj.dead_) return;
  if (building_ > 0 && obj.activeInHierarchy_) return;  // woken when the build ends
  // Index loop: callbacks may add components to this object.
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    auto* b = obj.components_[i]->AsBehaviour();
    if (!b || !b->IsAlive()) continue;
    if (obj.activeInHierarchy_) {
      WakeBehaviour(*b);
      if (b->IsAlive() && b->enabled_ && obj.activeInHierarchy_) EnableBehaviour(*b);
    } else {
      DisableBehaviour(*b);
    }
    if (obj.dead_) return;
  }
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
  GameObject* obj = b.gameObject();
  if (!obj || obj->isTemplate_ || obj->dead_ || !obj->activeInHierarchy_) return;
  if (building_ > 0) return;
  if (b.enabled_) {
    WakeBehaviour(b);
    EnableBehaviour(b);
  } else {
    DisableBehaviour(b);
  }
}

void Engine::RunDeferredAwakes(std::size_t from) {
  // Awake and OnEnable per object in creation order, as a scene load does.
  for (std::size_t i = from; i < deferredAwake_.size(); ++i) {
    Behaviour* b = deferredAwake_[i];
    if (!b->IsAlive()) continue;
    GameObject* obj = b->gameObject();
    if (obj->dead_ || !obj->activeInHierarchy_ || obj->isTemplate_) continue;
    WakeBehaviour(*b);
    if (b->IsAlive() && b->enabled_ && obj->activeInHierarchy_) EnableBehaviour(*b);
  }
  deferredAwake_.resize(from);
}

struct CloneMaps {
  detail::CloneContext ctx;
};

GameObject* Engine::CloneTree(const GameObject& src, Transform* parent, CloneMaps& maps) {
  GameObject* copy = CreateObject(src.name());
  copy->tag_ = src.tag_;
  copy->layer_ = src.layer_;
  copy->activeSelf_ = src.activeSelf_;
  Transform* t = copy->transform_;
  t->localPosition_ = src.transform_->localPosition_;
  t->localRotation_ = src.transform_->localRotation_;
  t->localScale_ = src.transform_->localScale_;
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
  }
  maps.ctx.Add(&src, copy);
  maps.ctx.Add(src.transform_, t);
  copy->components_.reserve(src.components_.size());
  t->children_.reserve(src.transform_->children_.size());
  for (const auto& c : src.components_) {
    if (c.get() == src.transform_) continue;
    std::unique_ptr<Component> cloned = c->Clone();
    maps.ctx.Add(c.get(), cloned.get());
    copy->Attach(std::move(cloned));
  }
  for (Transform* child : src.transform_->children_) CloneTree(*child->gameObject(), t, maps);
  return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent, bool keepWorld) {
  if (!original || original->dead_) {
    LogError("Instantiate: the object to clone is missing or destroyed");
    return nullptr;
  }
  const Vec3 worldPos = original->transform_->position();
  const Quat worldRot = original->transform_->rotation();
  const std::size_t awakeFrom = deferredAwake_.size();
  building_++;
  GameObject* root = nullptr;
  {
    CloneMaps maps;
    maps.ctx.clones.reserve(512);
    maps.ctx.handles.reserve(256);
    detail::CloneScope scope(maps.ctx);
    root = CloneTree(*original, nullptr, maps);
    maps.ctx.Remap();
  }
  if (parent) root->transform_->SetParent(parent, false);
  if (keepWorld || !parent) root->transform_->SetPositionAndRotation(worldPos, worldRot);
  root->RefreshActiveInHierarchy();
  building_--;
  if (building_ == 0) RunDeferredAwakes(awakeFrom);
  return root;
}

GameObject* Engine::Instantiate(const GameObject* original, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
  GameObject* root = Instantiate(original, parent, false);
  if (root) root->transform_->SetPositionAndRotation(position, rotation);
  return root;
}

void Engine::Destroy(GameObject* obj, float delaySeconds) {
  if (!obj || obj->dead_) return;
  if (delaySeconds <= 0.0f) obj->destroying_ = true;
  pendingDestroys_.push_back({obj, nullptr, clock_.time + std::max(0.0f, delaySeconds)});
}

void Engine::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  if (dynamic_cast<Transform*>(component)) {
    LogError("Destroy: a Transform cannot be removed; destroy its GameObject instead");
    return;
  }
  pendingDestroys_.push_back({nullptr, component, clock_.time});
}

void Engine::DestroyImmediate(GameObject* obj) {
  if (!obj || obj->dead_) return;
  obj->transform_->DetachFromParent();
  KillTree(*obj);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  obj->transform_->root()->gameObject()->survivesSceneLoad_ = true;
}

void Engine::KillTree(GameObject& obj) {
  if (obj.dead_) return;
  obj.destroying_ = true;
  // Children first, so a parent's OnDestroy still finds nothing half-dead above it.
  std::vector<Transform*> children = obj.transform_->children_;
  for (Transform* c : children) KillTree(*c->gameObject());
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    auto* b = obj.components_[i]->AsBehaviour();
    if (!b) continue;
    if (obj.activeInHierarchy_) DisableBehaviour(*b);
    StopRoutines(b, nullptr);
    if (b->awoken_) b->OnDestroy();
  }
  obj.dead_ = true;
  for (auto& c : obj.components_) {
    if (auto* b = c->AsBehaviour()) {
      if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) behaviours_[b->slot_] = nullptr;
      StopRoutines(b, nullptr);
    }
    c->Kill();
  }
  obj.Kill();
  obj.transform_->children_.clear();
}

void Engine::KillComponent(GameObject& obj, Component& component) {
  auto it = std::find_if(obj.components_.begin(), obj.components_.end(),
                         [&](const auto& c) { return c.get() == &component; });
  if (it == obj.components_.end()) return;
  if (auto* b = component.AsBehaviour()) {
    if (obj.activeInHierarchy_) DisableBehaviour(*b);
    StopRoutines(b, nullptr);
    if (b->awoken_) b->OnDestroy();
    if (b->slot_ < behaviours_.size() && behaviours_[b->slot_] == b) behaviours_[b->slot_] = nullptr;
  }
  component.Kill();
  componentGraveyard_.push_back(std::move(*it));
  obj.components_.erase(it);
}

void Engine::RunPendingDestroys() {
  // Destroys queued by OnDestroy callbacks run in the same pass.
  for (std::size_t i = 0; i < pendingDestroys_.size();) {
    PendingDestroy p = pendingDestroys_[i];
    if (p.atTime > clock_.time) {
      ++i;
      continue;
    }
    pendingDestroys_.erase(pendingDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    if (GameObject* obj = p.object.get()) {
      obj->transform_->DetachFromParent();
      KillTree(*obj);
    } else if (Component* c = p.component.get()) {
      KillComponent(*c->gameObject(), *c);
    }
  }
}

void Engine::FreeGraveyard() {
  // Move the dead into the graveyard and drop them; compact the behaviour slots.
  auto dead = std::stable_partition(objects_.begin(), objects_.end(),
                                    [](const auto& o) { return !o->dead_; });
  for (auto it = dead; it != objects_.end(); ++it) graveyard_.push_back(std::move(*it));
  objects_.erase(dead, objects_.end());
  graveyard_.clear();
  componentGraveyard_.clear();
  if (std::count(behaviours_.begin(), behaviours_.end(), nullptr) == 0) return;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
}

std::size_t Engine::ObjectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->dead_; }));
}

GameObject* Engine::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (Searchable(*o) && o->name() == name) return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (Searchable(*o) && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (Searchable(*o) && o->tag_ == tag) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int buildIndex, const std::string& name, SceneBuilder build) {
  scenes_[buildIndex] = SceneEntry{name, std::move(build)};
}

bool Engine::HasScene(int buildIndex) const { return scenes_.count(buildIndex) > 0; }

std::string Engine::ActiveSceneName() const {
  auto it = scenes_.find(activeScene_);
  return it == scenes_.end() ? std::string() : it->second.name;
}

void Engine::LoadScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    LogError("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  if (inFrame_) {
    pendingScene_ = buildIndex;
    return;
  }
  PerformSceneLoad(buildIndex);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex = buildIndex;
  if (!HasScene(buildIndex)) {
    LogError("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return op;
  }
  op->progress = 0.1f;
  asyncLoads_.emplace_back(op, clock_.frameCount);
  return op;
}

void Engine::RunPendingSceneLoad() {
  for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
    auto& [op, frame] = *it;
    if (frame >= clock_.frameCount) {
      ++it;
      continue;
    }
    op->progress = 0.9f;
    if (!op->allowSceneActivation) {
      ++it;
      continue;
    }
    pendingScene_ = op->sceneIndex;
    op->progress = 1.0f;
    op->isDone = true;
    it = asyncLoads_.erase(it);
    break;  // one load per frame
  }
  if (pendingScene_ < 0) return;
  const int index = pendingScene_;
  pendingScene_ = -1;
  PerformSceneLoad(index);
}

void Engine::PerformSceneLoad(int buildIndex) {
  for (auto& o : objects_) {
    if (o->dead_ || o->transform_->parent_ || o->survivesSceneLoad_) continue;
    KillTree(*o);
  }
  pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                        [](const PendingDestroy& p) {
                                          return !p.object && !p.component;
                                        }),
                         pendingDestroys_.end());
  for (auto& s : systems_) s->OnSceneUnloaded();
  activeScene_ = buildIndex;
  const std::size_t awakeFrom = deferredAwake_.size();
  building_++;
  scenes_[buildIndex].build();
  building_--;
  if (building_ == 0) RunDeferredAwakes(awakeFrom);
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour* owner, const std::string& name, Routine routine) {
  if (!routine.Valid()) return {};
  auto task = std::make_unique<RoutineTask>();
  task->id = nextRoutineId_++;
  task->name = name;
  task->owner = owner;
  Routine::Handle h = routine.Release();
  h.promise().task = task.get();
  task->root = h;
  task->leaf = h;
  RoutineTask* raw = task.get();
  routines_.push_back(std::move(task));
  Resume(*raw);
  const RoutineHandle handle{raw->id};
  return handle;
}

void Engine::Resume(RoutineTask& task) {
  RoutineTask* outer = currentTask_;
  currentTask_ = &task;
  task.wait = WaitKind::Running;
  task.predicate = nullptr;
  task.leaf.resume();
  currentTask_ = outer;
}

bool Engine::RoutineReady(const RoutineTask& task, WaitKind phase) const {
  if (task.done || task.stopped) return false;
  const std::uint64_t frame = clock_.frameCount;
  switch (task.wait) {
    case WaitKind::NextFrame:
      return phase == WaitKind::NextFrame && task.waitFrame < frame;
    case WaitKind::Seconds:
      return phase == WaitKind::NextFrame && task.waitFrame < frame && clock_.time >= task.until;
    case WaitKind::SecondsRealtime:
      return phase == WaitKind::NextFrame && task.waitFrame < frame &&
             clock_.unscaledTime >= task.until;
    case WaitKind::Until:
      return phase == WaitKind::NextFrame && task.waitFrame < frame && task.predicate &&
             task.predicate();
    case WaitKind::EndOfFrame:
      return phase == WaitKind::EndOfFrame;
    case WaitKind::FixedUpdate:
      return phase == WaitKind::FixedUpdate;
    case WaitKind::Running:
      return false;
  }
  return false;
}

void Engine::RunRoutines(WaitKind phase) {
  // Only routines that were waiting when the phase began; a routine started or
  // re-parked during the phase waits for the next one.
  std::vector<std::uint64_t> ready;
  for (const auto& t : routines_)
    if (RoutineReady(*t, phase)) ready.push_back(t->id);
  for (std::uint64_t id : ready) {
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [id](const auto& t) { return t->id == id; });
    if (it == routines_.end()) continue;
    RoutineTask& task = **it;
    if (task.stopped || task.done) continue;
    // Predicates may have changed since the scan; wait kinds re-parked stay parked.
    if (task.wait == WaitKind::Running) continue;
    Resume(task);
  }
  ReapRoutines();
}

void Engine::ReapRoutines() {
  for (auto it = routines_.begin(); it != routines_.end();) {
    RoutineTask& t = **it;
    if ((t.done || t.stopped) && currentTask_ != &t) {
      if (t.root) t.root.destroy();
      it = routines_.erase(it);
    } else {
      ++it;
    }
  }
}

void Engine::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (auto& t : routines_)
    if (t->id == handle.id) t->stopped = true;
  if (!currentTask_) ReapRoutines();
}

void Engine::StopRoutines(Behaviour* owner, const std::string* name) {
  for (auto& t : routines_)
    if (t->owner == owner && (!name || t->name == *name)) t->stopped = true;
  if (!currentTask_) ReapRoutines();
}

bool Engine::HasRoutine(Behaviour* owner, const std::string& name) const {
  for (const auto& t : routines_)
    if (t->owner == owner && t->name == name && !t->stopped && !t->done) return true;
  return false;
}

// ---------------------------------------------------------------- systems and events

void Engine::AddSystem(std::type_index type, std::unique_ptr<System> sys) {
  System* raw = sys.get();
  systemIndex_[type] = raw;
  auto pos = std::upper_bound(systems_.begin(), systems_.end(), raw->Priority(),
                              [](int p, const auto& s) { return p < s->Priority(); });
  systems_.insert(pos, std::move(sys));
}

void Engine::SendApplicationPause(bool paused) {
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i)
    if (Behaviour* b = behaviours_[i]; b && b->IsActiveAndEnabled()) b->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i)
    if (Behaviour* b = behaviours_[i]; b && b->IsActiveAndEnabled()) b->OnApplicationQuit();
}

}  // namespace engine
