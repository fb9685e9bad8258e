#pragma once

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct BodyRecord;
struct ColliderRecord;
struct JointRecord;

// A value that Instantiate does not copy: a clone starts with a fresh one. Physics
// components keep their link to the world and their run-time state in these, so a
// copied component is registered anew instead of sharing the original's record.
template <class T>
struct NotCopied {
  T value{};
  NotCopied() = default;
  NotCopied(const NotCopied&) {}
  NotCopied& operator=(const NotCopied&) { return *this; }
};

// The world that a component is registered with and its record there.
template <class Record>
struct Link {
  PhysicsWorld* world = nullptr;
  Record* record = nullptr;
};
}  // namespace physics_detail

}  // namespace engine
