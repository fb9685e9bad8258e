/*
 * Builds a notice entirely in code: Show makes a canvas with a dark box and a centred label, then
 * adds the ScreenNotice component that owns its lifetime. Start launches Expire, which destroys
 * the whole canvas object when the time is up. The static current names the notice on screen, so
 * the next Show can remove it.
 */
#include "game/services/ScreenNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// Makes a child of fixed size pinned to the bottom centre of its parent; a pos of {0, 24} lifts it
// 24 units off the bottom edge.
engine::GameObject* Rect(engine::GameObject* parent, const std::string& name, engine::Vec2 size,
                         engine::Vec2 pos) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, parent->transform());
  auto* rt = g->AddComponent<engine::RectTransform>();
  rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  rt->pivot = {0.5f, 0.0f};
  rt->sizeDelta = size;
  rt->anchoredPosition = pos;
  return g;
}
}  // namespace

ScreenNotice* ScreenNotice::Show(const std::string& text, float seconds) {
  if (current) engine::Destroy(current->gameObject());
  auto& e = engine::Engine::Get();
  engine::GameObject* canvas = e.CreateObject("ScreenNotice");
  // A notice given as the scene changes (a race that falls back to the menu) shows
  // on the next one.
  engine::DontDestroyOnLoad(canvas);
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 1200;
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;
  engine::GameObject* box = Rect(canvas, "Box", {1100, 56}, {0, 24});
  auto* back = box->AddComponent<engine::Image>();
  back->color = {0.02f, 0.05f, 0.10f, 0.88f};
  // Neither the box nor the label catches the pointer, so controls underneath still work.
  back->raycastTarget = false;
  engine::GameObject* label = Rect(box, "Text", {1080, 56}, {0, 0});
  // Replaces the fixed layout from Rect: the label now stretches with the box and is 20 units
  // narrower, 1100 - 20 = 1080.
  label->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
  label->GetComponent<engine::RectTransform>()->sizeDelta = {-20, 0};
  label->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
  auto* t = label->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = 20;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  auto* notice = canvas->AddComponent<ScreenNotice>();
  notice->text = text;
  // Expire reads this field, so it has to be set before Start runs.
  notice->seconds = seconds;
  current = notice;
  engine::Log("Notice: " + text);
  return notice;
}

void ScreenNotice::Start() { StartCoroutine("Expire", Expire()); }

engine::Routine ScreenNotice::Expire() {
  co_await engine::WaitForSecondsRealtime{seconds};
  engine::Destroy(gameObject());
}

void ScreenNotice::OnDestroy() {
  // A replaced notice must not clear its successor, even if its OnDestroy comes after Show has set
  // current.
  if (current == this) current = nullptr;
}

}  // namespace game
