/*
 * Gives the physics tests small scene builders, a stepper and a component that records callbacks.
 * Box, Ball and Floor make an object with a collider and no body, which is static until Body adds
 * a Rigidbody. The objects belong to the engine, and the tests use the returned pointers without
 * deleting them. Simulation advances when Steps runs frames, and callbacks then reach a Recorder
 * added beforehand.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace physicstest {

using engine::GameObject;
using engine::Vec3;

// Counts the physics callbacks its object receives.
class Recorder : public engine::Behaviour {
  FLUME_COMPONENT(Recorder)
 public:
  int enters = 0, stays = 0, exits = 0, collisions = 0;
  // One line per callback in the order received, a verb and the other object's name, as in "enter
  // sweeper"; tests compare whole lines, so the wording matters.
  std::vector<std::string> log;
  engine::Collision lastCollision;
  void OnTriggerEnter(engine::Collider& o) override {
    ++enters;
    log.push_back("enter " + o.gameObject()->name());
  }
  void OnTriggerStay(engine::Collider& o) override {
    ++stays;
    log.push_back("stay " + o.gameObject()->name());
  }
  void OnTriggerExit(engine::Collider& o) override {
    ++exits;
    log.push_back("exit " + o.gameObject()->name());
  }
  void OnCollisionEnter(const engine::Collision& c) override {
    ++collisions;
    // The argument is a reference handed in for the call, so a copy is kept to read afterwards.
    lastCollision = c;
    log.push_back("collision " + c.gameObject->name());
  }
};

// Each axis is checked on its own, so a point may be up to about 1.7 times tol away and still
// pass.
inline void ExpectNear(const Vec3& got, const Vec3& want, float tol, const std::string& what = "") {
  EXPECT_NEAR(got.x, want.x, tol) << what << " x";
  EXPECT_NEAR(got.y, want.y, tol) << what << " y";
  EXPECT_NEAR(got.z, want.z, tol) << what << " z";
}

// A fresh engine with helpers that build the smallest scenes. Fixed steps run
// through the frame loop, one step per 0.02 s frame.
class PhysicsTest : public testsupport::EngineTest {
 protected:
  static constexpr float kStep = 0.02f;

  // Looked up through engine_ on each call, so it follows a test that resets the engine and
  // updates that pointer.
  engine::PhysicsWorld& World() { return engine_->GetSystem<engine::PhysicsWorld>(); }
  // Steps(50) is one second of simulation.
  void Steps(int n) { Frames(n, kStep); }

  GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(1.0f)) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    // The size is the full edge length: a unit box at y 0.5 stands on the floor.
    g->AddComponent<engine::BoxCollider>()->size = size;
    return g;
  }
  GameObject* Ball(const std::string& name, const Vec3& pos, float radius = 0.5f) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<engine::SphereCollider>()->radius = radius;
    return g;
  }
  engine::Rigidbody* Body(GameObject* g, float mass = 1.0f, bool gravity = true) {
    auto* rb = g->AddComponent<engine::Rigidbody>();
    rb->mass = mass;
    rb->useGravity = gravity;
    return rb;
  }
  // A static slab whose top is at y = 0.
  GameObject* Floor(const std::string& name = "floor") {
    return Box(name, Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f));
  }
};

}  // namespace physicstest
