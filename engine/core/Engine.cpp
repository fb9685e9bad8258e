/*
 * Drives a game frame by frame and owns its objects from creation to release. A behaviour gets an
 * attach number, passes through Awake and OnEnable, waits in the pending starts, and after Start
 * sits in the callback lists the frame walks. Death comes in two stages: KillTree or KillComponent
 * runs the last callbacks and voids handles, while the memory stays until FreeGraveyard at the
 * frame's end, so code still on the stack keeps valid pointers. Cloning and scene building raise a
 * shared build counter that holds wake-ups back until the whole tree or scene stands. Coroutine
 * routines are resumed at fixed points of the frame and reaped once finished or stopped.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/CloneContext.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// A function-local static is built on first use, so the engine can be asked for even while other
// globals are still being initialised.
std::unique_ptr<Engine>& Current() {
  static std::unique_ptr<Engine> engine;
  return engine;
}
}  // namespace

Engine::Engine() = default;

// Nothing here runs OnDestroy; Reset gets those callbacks from DestroyEverything beforehand.
// Objects are first marked dead in one pass and then freed in another, so none is freed while
// another still counts as alive. Systems go last, after the objects that may have used them.
Engine::~Engine() {
  // Routine frames first: they may hold handles into objects.
  for (auto& task : routines_) {
    if (task->root) task->root.destroy();
  }
  routines_.clear();
  for (auto& obj : objects_)
    if (obj) obj->Kill();
  objects_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  systems_.clear();
}

Engine& Engine::MakeCurrent() {
  auto& e = Current();
  if (!e) e = std::make_unique<Engine>();
  current_ = e.get();
  return *e;
}

void Engine::LeaveForExit() {
  // The list itself is on the heap and is not deleted, so no static destructor runs for it at
  // exit. Releasing the unique_ptr keeps the engine's own destructor from running too.
  static auto* left = new std::vector<Engine*>();
  if (Current()) left->push_back(Current().release());
  current_ = nullptr;
}

Engine& Engine::Reset() {
  auto& e = Current();
  // Objects go while this engine is still current, so OnDestroy callbacks that
  // reach for Engine::Get() find the engine they belong to.
  if (e) e->DestroyEverything();
  // While the old one goes, none is current (as the pointer reads during its reset).
  current_ = nullptr;
  e.reset();
  e = std::make_unique<Engine>();
  current_ = e.get();
  return *e;
}

void Engine::DestroyEverything() {
  // The size is read again on each turn because an OnDestroy may create objects, and those must go
  // as well. Children are passed over here: KillTree reaches them through their root.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o && !o->dead_ && !o->transform_->parent_) KillTree(*o);
  }
  FreeGraveyard();
}

// ---------------------------------------------------------------- frame loop

void Engine::RunFrame(float unscaledDt) {
  if (inFrame_) {
    LogError("Engine.RunFrame called from inside a frame; ignored");
    return;
  }
  // From here LoadScene only records its request, and RunPendingSceneLoad carries it out near the
  // end of the frame.
  inFrame_ = true;
  Clock& c = clock_;
  c.frameCount++;
  c.unscaledDeltaTime = unscaledDt < 0.0f ? 0.0f : unscaledDt;
  c.unscaledTime += c.unscaledDeltaTime;
  // The cap applies to scaled time alone. With the default clock a 0.5 s hitch adds 0.5 to
  // unscaledTime but about 0.333 to time, which also bounds the fixed steps that follow: 16 steps
  // of 0.02 s, with about 0.013 s left over.
  c.deltaTime = std::min(c.unscaledDeltaTime * c.timeScale, c.maximumDeltaTime);
  c.time += c.deltaTime;

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnInput();
  RunFixedSteps();

  RunStarts();
  RunCallbacks(
      updaters_, Behaviour::kLacksUpdate, [](Behaviour& b) { b.Update(); }, !watched_);
  RunRoutines(WaitKind::NextFrame);

  RunCallbacks(lateUpdaters_, Behaviour::kLacksLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
  for (std::size_t i = 0; i < systems_.size(); ++i)
    systems_[i]->OnLateUpdate(c.deltaTime, c.unscaledDeltaTime);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnRender();
  RunRoutines(WaitKind::EndOfFrame);

  // Order matters: due destroys run first, then the scene load, which may kill many more objects.
  // Memory is released last, when no callback or routine of this frame is left to touch it.
  RunPendingDestroys();
  RunPendingSceneLoad();
  ReapRoutines();
  FreeGraveyard();
  inFrame_ = false;
}

// Turns the variable frame time into whole steps of fixedDeltaTime and carries the rest over to
// the next frame. A frame may thus run no step or several, and starts are flushed before each one
// so that a new behaviour gets Start ahead of its first FixedUpdate.
void Engine::RunFixedSteps() {
  Clock& c = clock_;
  c.accumulator += c.deltaTime;
  // A small tolerance so 1/120-second frames give exactly 5 steps in 0.1 s.
  const double eps = 1e-7;
  // The step length is read afresh on each turn, as a callback may change it. The test against
  // zero ends a loop that would otherwise never use up the accumulator.
  while (c.accumulator + eps >= c.fixedDeltaTime && c.fixedDeltaTime > 0.0f) {
    c.accumulator -= c.fixedDeltaTime;
    // The tolerance can let a step begin with slightly less time than it takes, which would leave
    // a tiny negative rest.
    if (c.accumulator < 0) c.accumulator = 0;
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
    RunStarts();
    RunCallbacks(fixedUpdaters_, Behaviour::kLacksFixedUpdate,
                 [](Behaviour& b) { b.FixedUpdate(); });
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(c.fixedDeltaTime);
    RunRoutines(WaitKind::FixedUpdate);
    c.inFixedStep = false;
  }
}

void Engine::RunStarts() {
  // In attach order, as far as the behaviours attached when the pass began; one that
  // is still inactive stays pending.
  const std::uint64_t end = nextOrder_;
  std::uint64_t from = 0;
  for (;;) {
    // Searching again by number, instead of holding an iterator, survives a Start that destroys
    // other pending behaviours. If number 5 destroys 6 in its Start, the next search from 6 simply
    // finds 7. Behaviours attached meanwhile have numbers from end upwards and wait for the next
    // pass.
    auto it = pendingStarts_.lower_bound(from);
    if (it == pendingStarts_.end() || it->first >= end) break;
    Behaviour* b = it->second;
    from = it->first + 1;
    if (!b->IsActiveAndEnabled()) {
      // Parked until it is enabled or its object activated.
      b->parked_ = true;
      // Moving the map node keeps its attach number, so the behaviour returns to its old place in
      // the order. Later passes no longer look at it while it stays inactive.
      parkedStarts_.insert(pendingStarts_.extract(it));
      continue;
    }
    // Bookkeeping is complete before Start is called. Should Start destroy its own behaviour,
    // ForgetBehaviour sees started_ and clears the callback lists instead of the pending map.
    pendingStarts_.erase(it);
    b->started_ = true;
    AddCallbacks(*b);
    b->Start();
  }
}

// Walks one list in attach order. A behaviour enters all three lists and drops out of one after a
// first call has set its lacks_ bit, so later frames skip the pointless virtual call.
template <class Call>
void Engine::RunCallbacks(CallbackList& list, std::uint8_t lacksBit, Call call,
                          bool skipWatchedOnly) {
  // Lists only grow in RunStarts, never during this walk.
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Behaviour* b = list[i].behaviour;
    // A listed behaviour is alive and attached: a destroyed one left the lists first.
    if (!b || !b->enabled_ || !b->gameObject()->activeInHierarchy_) continue;
    if (skipWatchedOnly && b->updateOnlyWatched_) continue;
    call(*b);
    // The memory of a behaviour destroyed in its callback lasts until the frame's end.
    if ((b->lacks_ & lacksBit) && list[i].behaviour == b) {
      list[i].behaviour = nullptr;
      ++callbackHoles_;
    }
  }
}

// Inserts by attach number, not at the end, since a parked behaviour can start long after its
// neighbours: with 3 and 9 listed, number 5 goes between them. ForgetBehaviour's binary search
// relies on this sorting.
void Engine::AddCallbacks(Behaviour& b) {
  for (CallbackList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_}) {
    auto at = std::upper_bound(list->begin(), list->end(), b.order_,
                               [](std::uint64_t o, const CallbackEntry& e) { return o < e.order; });
    list->insert(at, CallbackEntry{b.order_, &b});
  }
}

// A destroyed behaviour leaves its slot, the pending starts and the callback lists.
void Engine::ForgetBehaviour(Behaviour& b) {
  if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) {
    behaviours_[b.slot_] = nullptr;
    ++behaviourHoles_;
  }
  // A behaviour that never started is in one of the two start maps at most, and erasing an absent
  // key does nothing, which covers one that was never woken.
  if (!b.started_) {
    (b.parked_ ? parkedStarts_ : pendingStarts_).erase(b.order_);
    return;
  }
  for (CallbackList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_}) {
    auto at = std::lower_bound(list->begin(), list->end(), b.order_,
                               [](const CallbackEntry& e, std::uint64_t o) { return e.order < o; });
    // Emptied entries keep their order number, so the list stays sorted and searchable with holes
    // in it. Entries are not erased here because RunCallbacks may be walking the list by index.
    if (at != list->end() && at->behaviour == &b) {
      at->behaviour = nullptr;
      ++callbackHoles_;
    }
  }
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this, name));
  GameObject* raw = obj.get();
  // FreeGraveyard finds a dead object's owning slot through this index, so it must match the
  // position in objects_ and is rewritten when the list is compacted.
  raw->index_ = objects_.size();
  objects_.push_back(std::move(obj));
  if (parent) raw->transform()->SetParent(parent, false);
  return raw;
}

GameObject* Engine::CreateTemplate(const std::string& name) {
  GameObject* t = CreateObject(name);
  // Behaviours attached from now on are numbered but not woken. CloneTree does not carry the flag
  // over to a copy.
  t->isTemplate_ = true;
  return t;
}

// Numbers a new behaviour and decides when it wakes: not on a template, at the end of a running
// build, at once on an active object, or later through OnActiveChanged. The order number is not
// reused, whereas the slot may change when the list is compacted.
void Engine::OnComponentAttached(GameObject& obj, Component& component) {
  auto* b = component.AsBehaviour();
  if (!b) return;
  b->slot_ = behaviours_.size();
  b->order_ = nextOrder_++;
  behaviours_.push_back(b);
  if (obj.isTemplate_) return;
  if (building_ > 0) {
    deferredAwake_.push_back(b);
    return;
  }
  if (obj.activeInHierarchy_) {
    WakeBehaviour(*b);
    // Awake may have destroyed or disabled the behaviour, hence the second look before OnEnable.
    if (b->IsAlive() && b->enabled_) EnableBehaviour(*b);
  }
}

void Engine::WakeBehaviour(Behaviour& b) {
  if (b.awoken_) return;
  // Set before the callback, so an Awake that toggles its own object does not wake the behaviour
  // twice. The pending entry is also made first, which lets ForgetBehaviour remove it if Awake
  // destroys the behaviour.
  b.awoken_ = true;
  pendingStarts_.emplace(b.order_, &b);
  b.Awake();
}

void Engine::EnableBehaviour(Behaviour& b) {
  if (b.onEnableCalled_ || !b.IsAlive()) return;
  b.onEnableCalled_ = true;
  b.OnEnable();
}

// Acts only after a matching OnEnable, so the two callbacks stay paired however often the state is
// toggled. The owner's routines are stopped before OnDisable; one started earlier does not resume
// when the behaviour is enabled again.
void Engine::DisableBehaviour(Behaviour& b) {
  if (!b.onEnableCalled_) return;
  b.onEnableCalled_ = false;
  StopRoutines(&b, nullptr);
  b.OnDisable();
}

void Engine::Unpark(Behaviour& b) {
  if (!b.parked_) return;
  b.parked_ = false;
  pendingStarts_.insert(parkedStarts_.extract(b.order_));
}

// Activation wakes behaviours that have not been awake yet and enables the rest; deactivation
// disables them. State is checked again after each callback, since it may flip the object back or
// destroy it partway through.
void Engine::OnActiveChanged(GameObject& obj) {
  if (obj.activeInHierarchy_)
    for (const auto& c : obj.components_)
      if (Behaviour* b = c->AsBehaviour()) Unpark(*b);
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

// Unparking comes before the early returns so that a start is not lost when the object is still
// inactive; RunStarts would simply park the behaviour again. During a build nothing is called,
// because RunDeferredAwakes reads enabled_ at the end.
void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
  if (b.enabled_) Unpark(b);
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

// Handles the entries from the given index on, leaving earlier ones to the builder that queued
// them. If three entries are waiting and the first one's Awake clones a tree with two behaviours,
// the inner call handles indices 3 and 4, then shrinks the list back to three before the outer
// loop goes on.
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

// Engine.h names this type only in CloneTree's signature, so that header does not need to include
// CloneContext.h.
struct CloneMaps {
  detail::CloneContext ctx;
};

// Copies one object, then its children recursively, parents before children. Fields are written
// directly, without the notifications of the usual setters; Instantiate refreshes the active state
// of the finished tree once. Template and scene-survival flags are not copied.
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
  // These pairs let Remap turn a handle to something inside the source tree into one to its copy.
  maps.ctx.Add(&src, copy);
  maps.ctx.Add(src.transform_, t);
  copy->components_.reserve(src.components_.size());
  t->children_.reserve(src.transform_->children_.size());
  for (const auto& c : src.components_) {
    // CreateObject has already given the copy a transform, whose values were set above; cloning
    // this one too would add a second.
    if (c.get() == src.transform_) continue;
    std::unique_ptr<Component> cloned = c->Clone();
    maps.ctx.Add(c.get(), cloned.get());
    copy->Attach(std::move(cloned));
  }
  for (Transform* child : src.transform_->children_) CloneTree(*child->gameObject(), t, maps);
  return copy;
}

// Clones a whole tree, then wakes it. Without a parent the copy takes the original's world pose;
// with one it keeps its local pose unless keepWorld is set. With no rotation or scaling, an
// original at local x = 1 under a parent at x = 5 gives a parentless copy at 6, or one at 11 under
// a new parent at 10.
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
    // Done before the deferred Awakes run, so callbacks already see handles that point into the
    // copy. Handles to objects outside the source tree have no pair and keep their target.
    maps.ctx.Remap();
  }
  if (parent) root->transform_->SetParent(parent, false);
  if (keepWorld || !parent) root->transform_->SetPositionAndRotation(worldPos, worldRot);
  root->RefreshActiveInHierarchy();
  building_--;
  // Inside an outer build the entries stay queued and the outermost builder wakes them.
  if (building_ == 0) RunDeferredAwakes(awakeFrom);
  return root;
}

GameObject* Engine::Instantiate(const GameObject* original, const Vec3& position,
                                const Quat& rotation, Transform* parent) {
  // A null result means the original was missing or destroyed, and is passed on to the caller.
  GameObject* root = Instantiate(original, parent, false);
  if (root) root->transform_->SetPositionAndRotation(position, rotation);
  return root;
}

// Only queues the object; it goes at the end of the first frame whose scaled time reaches atTime.
// A delay of 1.5 s asked for at time 2.0 gives 3.5, and with timeScale at 0 that moment does not
// come closer. A negative delay counts as zero.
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
  // KillTree does not unlink the object from its parent, so without this the living parent would
  // keep a dead child in its list.
  obj->transform_->DetachFromParent();
  KillTree(*obj);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // The mark goes on the root because PerformSceneLoad looks at roots alone, so the whole tree
  // around the object survives.
  obj->transform_->root()->gameObject()->survivesSceneLoad_ = true;
}

// Runs OnDisable and OnDestroy down the tree, then marks everything dead and queues it for
// FreeGraveyard. OnDestroy goes only to behaviours that had their Awake.
void Engine::KillTree(GameObject& obj) {
  if (obj.dead_) return;
  obj.destroying_ = true;
  // Children first, so a parent's OnDestroy still finds nothing half-dead above it.
  std::vector<Transform*> children = obj.transform_->children_;
  // Walks a copy of the child list, as callbacks may change the original.
  for (Transform* c : children) KillTree(*c->gameObject());
  for (std::size_t i = 0; i < obj.components_.size(); ++i) {
    auto* b = obj.components_[i]->AsBehaviour();
    if (!b) continue;
    if (obj.activeInHierarchy_) DisableBehaviour(*b);
    // Covers routines that DisableBehaviour did not stop, such as those started in OnDisable. The
    // later call in the second loop does the same for ones started in OnDestroy.
    StopRoutines(b, nullptr);
    if (b->awoken_) b->OnDestroy();
  }
  obj.dead_ = true;
  dying_.push_back(&obj);
  for (auto& c : obj.components_) {
    if (auto* b = c->AsBehaviour()) {
      ForgetBehaviour(*b);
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
    ForgetBehaviour(*b);
  }
  component.Kill();
  // Ownership moves out of the object before the entry is erased; erasing first would free a
  // component whose callback may still be on the stack.
  componentGraveyard_.push_back(std::move(*it));
  obj.components_.erase(it);
  GameObject::NoteComponentChange();
}

void Engine::RunPendingDestroys() {
  // Destroys queued by OnDestroy callbacks run in the same pass.
  for (std::size_t i = 0; i < pendingDestroys_.size();) {
    // One not yet due is only looked at: a copy of its handles every frame is all waste.
    if (pendingDestroys_[i].atTime > clock_.time) {
      ++i;
      continue;
    }
    PendingDestroy p = std::move(pendingDestroys_[i]);
    // The index stays put, because the next entry has moved into this place. The entry was moved
    // out beforehand, since the callbacks below may queue more destroys and reallocate the list.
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
  // Only what died this frame is touched; the lists close their gaps once a good share
  // of them is gaps, so a frame costs nothing for the objects that live on.
  for (GameObject* o : dying_) {
    graveyard_.push_back(std::move(objects_[o->index_]));
    ++objectHoles_;
  }
  dying_.clear();
  graveyard_.clear();
  componentGraveyard_.clear();
  // Compaction needs more than 64 holes and more than a quarter of the list: 100 holes among 500
  // slots stay, 100 among 300 are closed. Erasing keeps the relative order, so searches still go
  // by creation, but the stored indices must be renumbered.
  if (objectHoles_ > 64 && objectHoles_ * 4 > objects_.size()) {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->index_ = i;
    objectHoles_ = 0;
  }
  if (behaviourHoles_ > 64 && behaviourHoles_ * 4 > behaviours_.size()) {
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
    behaviourHoles_ = 0;
  }
  const std::size_t entries = updaters_.size() + fixedUpdaters_.size() + lateUpdaters_.size();
  if (callbackHoles_ > 64 && callbackHoles_ * 4 > entries) {
    // No renumbering is needed here: entries are found by attach number, not by position.
    for (CallbackList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_})
      std::erase_if(*list, [](const CallbackEntry& e) { return e.behaviour == nullptr; });
    callbackHoles_ = 0;
  }
}

// Counts inactive objects and templates too, unlike the searches below.
std::size_t Engine::ObjectCount() const {
  return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(),
                                                [](const auto& o) { return o && !o->dead_; }));
}

GameObject* Engine::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (o && Searchable(*o) && o->name() == name) return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o && Searchable(*o) && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && Searchable(*o) && o->tag_ == tag) out.push_back(o.get());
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
  if (SceneLoadsDeferred()) {
    pendingScene_ = buildIndex;
    return;
  }
  pendingScene_ = -1;  // a load asked for now wins over an older deferred one
  PerformSceneLoad(buildIndex);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex = buildIndex;
  if (!HasScene(buildIndex)) {
    LogError("LoadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    // This operation is not queued, so its progress stays at 0 and isDone stays false.
    return op;
  }
  op->progress = 0.1f;
  asyncLoads_.emplace_back(op, clock_.frameCount);
  return op;
}

// An asynchronous load becomes due at the end of a frame later than the one it was asked for in:
// requested in frame 10, it activates at the end of frame 11 at the earliest. Until activation is
// allowed it waits at 0.9. A due one replaces a scene set by LoadScene.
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
  // Cleared before the load, so a LoadScene call made by the new scene's builder or Awakes is kept
  // for the next frame.
  pendingScene_ = -1;
  PerformSceneLoad(index);
}

void Engine::PerformSceneLoad(int buildIndex) {
  // By index: an OnDestroy may create objects.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o || o->dead_ || o->transform_->parent_ || o->survivesSceneLoad_) continue;
    KillTree(*o);
  }
  // Drops requests whose target has just died; delayed destroys of surviving objects remain
  // queued.
  pendingDestroys_.erase(
      std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                     [](const PendingDestroy& p) { return !p.object && !p.component; }),
      pendingDestroys_.end());
  for (auto& s : systems_) s->OnSceneUnloaded();
  // Set before the builder runs, so code in it already reads the new scene's index.
  activeScene_ = buildIndex;
  const std::size_t awakeFrom = deferredAwake_.size();
  // Awakes wait until the builder returns, so an Awake can find objects that are created later in
  // the same scene.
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
  // Resume continues the leaf, while reaping destroys from the root; both begin as the same
  // coroutine.
  task->leaf = h;
  RoutineTask* raw = task.get();
  routines_.push_back(std::move(task));
  Resume(*raw);
  const RoutineHandle handle{raw->id};
  return handle;
}

void Engine::Resume(RoutineTask& task) {
  // A routine may start another from its body, so the outer task is restored afterwards instead of
  // being reset to null.
  RoutineTask* outer = currentTask_;
  currentTask_ = &task;
  task.wait = WaitKind::Running;
  task.predicate = nullptr;
  task.leaf.resume();
  currentTask_ = outer;
}

// The frame comparison keeps a routine that parked in this frame from resuming before the next. A
// Seconds wait parked in frame 10 until 12.5 is ready in the first frame from 11 on whose scaled
// time has reached 12.5. End-of-frame and fixed-step waits have no such test, so a routine can run
// in several fixed steps of one frame.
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
  // Ids are looked up again because a resumed routine may start others, which can reallocate the
  // list, or stop ones that were ready.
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
    // A coroutine that is still executing must not be destroyed, so the current task is left for a
    // later pass.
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
  // While a routine is running, the stop is only a flag and the frame is destroyed later; this is
  // what lets a routine stop itself.
  if (!currentTask_) ReapRoutines();
}

// A null name stops every routine of the owner.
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

namespace detail {
// The counter is shared by all engines, so a system type keeps its number after Reset, while each
// engine fills its own table.
std::size_t NextSystemSlot() {
  static std::size_t next = 0;
  return next++;
}
}  // namespace detail

void Engine::AddSystem(std::size_t slot, std::unique_ptr<System> sys) {
  System* raw = sys.get();
  if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1, nullptr);
  systemBySlot_[slot] = raw;
  // Inserting after equal priorities keeps those systems in the order of their creation.
  auto pos = std::upper_bound(systems_.begin(), systems_.end(), raw->Priority(),
                              [](int p, const auto& s) { return p < s->Priority(); });
  systems_.insert(pos, std::move(sys));
}

// The scope makes a LoadScene from a handler wait for the end of a frame. The count is taken once,
// so behaviours attached during the dispatch are left out, and slots emptied by a destroy are
// skipped.
void Engine::SendApplicationPause(bool paused) {
  CallbackScope scope;
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i)
    if (Behaviour* b = behaviours_[i]; b && b->IsActiveAndEnabled()) b->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
  CallbackScope scope;
  for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i)
    if (Behaviour* b = behaviours_[i]; b && b->IsActiveAndEnabled()) b->OnApplicationQuit();
}

}  // namespace engine
