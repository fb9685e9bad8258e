/*
 * Builds the shared pieces of models: Part makes an object and hands it to Paint for its looks,
 * while Swooper turns a body the caller made into a hunting bird by adding its collider, animator,
 * voice and chase.
 */
#include "content/kit/Parts.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "game/rider/FollowLookAt.h"

namespace content::kit {

engine::MeshRenderer* Paint(engine::GameObject* g, engine::PrimitiveShape shape,
                            const engine::Vec3& size, const engine::Vec4& color,
                            const std::string& name) {
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->shape = shape;
  r->size = size;
  r->material.color = color;
  r->material.name = name;
  return r;
}

engine::GameObject* Part(engine::Transform* parent, const std::string& name,
                         engine::PrimitiveShape shape, const engine::Vec3& at,
                         const engine::Vec3& size, const engine::Vec4& color) {
  engine::GameObject* g = engine::Engine::Get().CreateObject(name, parent);
  g->transform()->SetLocalPosition(at);
  Paint(g, shape, size, color, name);
  return g;
}

game::FollowLookAt* Swooper(engine::GameObject* bird, const std::string& cry, float cryLength,
                            float speed) {
  // A trigger reports what it touches without pushing it, so the claws do not knock the rider
  // about.
  auto* claws = bird->AddComponent<engine::SphereCollider>();
  claws->radius = 1.0f;
  claws->isTrigger = true;
  auto* anim = bird->AddComponent<engine::Animator>();
  anim->AddBool("land");
  anim->AddBool("catch");
  anim->AddState("Glide", 1.5f, 0, true);
  anim->AddState("Land", 0.5f);
  anim->AddState("Carry", 1.0f, 0, true);
  // Glide loops until "land" is set, and Land then holds until "catch"; no transition leads back
  // to Glide.
  anim->AddTransition("Glide", "Land").If("land").Fade(0.2f);
  anim->AddTransition("Land", "Carry").If("catch").Fade(0.2f);
  auto* voice = bird->AddComponent<engine::AudioSource>();
  voice->clip = engine::AudioClip::Create(cry, cryLength);
  voice->playOnAwake = false;
  auto* hunt = bird->AddComponent<game::FollowLookAt>();
  // The chase gets the animator whose bools drive the transitions above.
  hunt->character_Animator = anim;
  hunt->ismoving = true;
  hunt->speed = speed;
  return hunt;
}

}  // namespace content::kit
