#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// A canvas laid out for 1280x720 that follows the window height.
inline engine::GameObject* MakeCanvas(int screenW = 1280, int screenH = 720, float match = 1.0f) {
  engine::Screen::ReportSize(screenW, screenH);
  engine::GameObject* root = engine::CreateUiObject("Canvas");
  root->AddComponent<engine::Canvas>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280.0f, 720.0f};
  scaler->matchWidthOrHeight = match;
  return root;
}

// A UI object with a raycast-target image, pinned by its lower-left corner at
// `pos` (canvas units) with the given size.
inline engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent,
                                   engine::Vec2 pos, engine::Vec2 size) {
  engine::GameObject* obj = engine::CreateUiObject(name, parent->transform());
  auto* rt = obj->GetComponent<engine::RectTransform>();
  rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rt->pivot = {0.0f, 0.0f};
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  obj->AddComponent<engine::Image>();
  return obj;
}

}  // namespace uitest
