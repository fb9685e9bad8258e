/*
 * Moves an object between a closed and an open pose, both expressed by one openness number. Run
 * stops the current tween, reads the present openness from Progress and starts a value tween that
 * feeds ApplyPose; on completion pointer blocking is settled and onFinished raised.
 * SetOpenImmediate takes the same pose without a tween or event. open_ names the state being
 * headed for, so it changes when an animation starts.
 */
#include "engine/tween/OpenCloseAnimation.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
bool Fades(OpenCloseAnimation::Mode m) { return m != OpenCloseAnimation::Mode::Scale; }
bool Scales(OpenCloseAnimation::Mode m) { return m != OpenCloseAnimation::Mode::Fade; }

CanvasGroup* GroupOf(GameObject* obj) {
  if (!obj) return nullptr;
  if (auto* g = obj->GetComponent<CanvasGroup>()) return g;
  return obj->AddComponent<CanvasGroup>();
}
}  // namespace

void OpenCloseAnimation::Toggle() { Run(!open_); }

bool OpenCloseAnimation::IsAnimating() const {
  auto* m = Engine::Get().FindSystem<TweenManager>();
  return m && m->IsTweening(this);
}

float OpenCloseAnimation::Progress() const {
  if (Fades(mode)) {
    auto* g = gameObject() ? gameObject()->GetComponent<CanvasGroup>() : nullptr;
    float span = openAlpha - closedAlpha;
    if (g && std::abs(span) > 1e-6f)
      return std::clamp((g->alpha() - closedAlpha) / span, 0.0f, 1.0f);
  }
  if (Scales(mode) && transform()) {
    float span = glm::length(openScale - closedScale);
    if (span > 1e-6f)
      return std::clamp(glm::length(transform()->localScale() - closedScale) / span, 0.0f, 1.0f);
  }
  return open_ ? 1.0f : 0.0f;
}

void OpenCloseAnimation::ApplyPose(float openness) {
  if (Fades(mode))
    if (auto* g = GroupOf(gameObject()))
      g->SetAlpha(closedAlpha + (openAlpha - closedAlpha) * openness);
  if (Scales(mode) && transform())
    transform()->SetLocalScale(glm::mix(closedScale, openScale, openness));
}

void OpenCloseAnimation::UpdateRaycasts() {
  if (!Fades(mode)) return;
  if (auto* g = GroupOf(gameObject())) g->blocksRaycasts = g->alpha() > 0.0f;
}

void OpenCloseAnimation::SetOpenImmediate(bool open) {
  TweenManager::Get().Kill(this);
  open_ = open;
  ApplyPose(open ? 1.0f : 0.0f);
  UpdateRaycasts();
}

void OpenCloseAnimation::Run(bool open) {
  auto& tweens = TweenManager::Get();
  tweens.Kill(this);
  // Read before open_ changes, since Progress can fall back to it.
  float from = Progress();
  float to = open ? 1.0f : 0.0f;
  open_ = open;
  // Something that is becoming visible catches pointers from the start.
  if (Fades(mode) && (open ? openAlpha : closedAlpha) > 0.0f)
    if (auto* g = GroupOf(gameObject())) g->blocksRaycasts = true;
  // A reversal half-way takes half the time.
  float time = duration * std::abs(to - from);
  // Already at the goal, time is 0 and the tween still completes, so onFinished is raised then
  // too. Passing `this` as owner lets Kill and IsTweening find the tween.
  Ref<OpenCloseAnimation> self(this);
  tweens
      .Value(
          from, to, time,
          [self](float k) {
            if (self) self->ApplyPose(k);
          },
          this)
      .SetEase(ease)
      .SetIgnoreTimeScale(ignoreTimeScale)
      .OnComplete([self, open] {
        if (!self) return;
        self->UpdateRaycasts();
        self->onFinished.Invoke(open);
      });
}

void OpenCloseAnimation::OnDisable() {
  // An animation cut short by hiding the panel lands in its state at once.
  if (IsAnimating()) SetOpenImmediate(open_);
}

}  // namespace engine
