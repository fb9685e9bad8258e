#include "game/events/RaceEvents.h"

#include "engine/core/Object.h"

namespace game {

namespace {
// The handle says whether the HUD still lives; the pointer is its race-events side.
engine::Ref<engine::Object> holder;
RaceEvents* attached = nullptr;
}  // namespace

RaceEvents* RaceEvents::Current() { return holder ? attached : nullptr; }

void RaceEvents::Attach(engine::Object& h, RaceEvents& events) {
  holder = &h;
  attached = &events;
}

void RaceEvents::Detach(const RaceEvents& events) {
  if (attached != &events) return;
  holder.reset();
  attached = nullptr;
}

}  // namespace game
