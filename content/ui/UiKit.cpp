/*
 * Assembles screen widgets from engine components, each helper building on a simpler one. Node
 * creates the object and lays out its rectangle, Panel and Label put an image or text on a node,
 * and Button and Bar combine those into interactive or display widgets. A screen starts with
 * Canvas, whose object then serves as the parent for the rest.
 */
#include "content/ui/UiKit.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace content {

using engine::GameObject;

engine::GameObject* UiKit::Canvas(const std::string& name, int sortingOrder) {
  GameObject* c = engine::Engine::Get().CreateObject(name);
  c->SetLayer(5);  // UI
  c->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  auto* scaler = c->AddComponent<engine::CanvasScaler>();
  // The scale is the smaller of the two window ratios. A 1024x768 window gives 0.8 by width and
  // about 1.07 by height, so 0.8 is used and the full 1280 units of width still fit.
  scaler->referenceResolution = {1280.0f, 720.0f};
  scaler->matchWidthOrHeight = 1.0f;
  // Every screen stays inside the window, a tall or narrow one too.
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  return c;
}

engine::GameObject* UiKit::Node(GameObject* parent, const std::string& name, const Place& p) {
  GameObject* g = engine::Engine::Get().CreateObject(name, parent->transform());
  g->SetLayer(5);
  auto* rt = g->AddComponent<engine::RectTransform>();
  rt->SetAnchors(p.anchorMin, p.anchorMax);
  rt->pivot = p.pivot;
  // Added to the span between the anchors. When both anchors are the same point this is the
  // widget's whole size; for Place::Fill the span is the parent and the zero size leaves it
  // unchanged.
  rt->sizeDelta = p.size;
  rt->anchoredPosition = p.position;
  return g;
}

engine::Image* UiKit::Panel(GameObject* parent, const std::string& name, const Place& place,
                            const engine::Vec4& color) {
  auto* img = Node(parent, name, place)->AddComponent<engine::Image>();
  img->color = color;
  return img;
}

engine::Text* UiKit::Label(GameObject* parent, const std::string& name, const std::string& text,
                           int fontSize, const Place& place, engine::TextAnchor alignment,
                           const engine::Vec4& color) {
  auto* t = Node(parent, name, place)->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->color = color;
  // Text lets pointer hits through, so a click on a button's caption reaches the button behind it.
  t->raycastTarget = false;
  return t;
}

engine::Button* UiKit::Button(GameObject* parent, const std::string& name, const std::string& label,
                              const Place& place, const engine::Vec4& color,
                              std::function<void()> onClick) {
  engine::Image* back = Panel(parent, name, place, color);
  auto* button = back->gameObject()->AddComponent<engine::Button>();
  // An empty callback is not registered, so a button may be built without one and given listeners
  // later.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  Label(back->gameObject(), "Label", label, 26, Place::Fill());
  return button;
}

engine::Slider* UiKit::Bar(GameObject* parent, const std::string& name, const Place& place,
                           const engine::Vec4& back, const engine::Vec4& fill) {
  engine::Image* bg = Panel(parent, name, place, back);
  GameObject* area = Node(bg->gameObject(), "Fill Area", Place::Fill());
  engine::Image* fillImage = Panel(area, "Fill", Place::Fill(), fill);
  fillImage->raycastTarget = false;
  auto* slider = bg->gameObject()->AddComponent<engine::Slider>();
  // The slider resizes this rectangle within its parent, which is why the fill has its own area
  // node instead of sitting directly on the background.
  slider->fillRect = fillImage->GetComponent<engine::RectTransform>();
  // The bar only displays a value set by code; the player cannot drag it.
  slider->interactable = false;
  return slider;
}

}  // namespace content
