/*
 * Checks what Instantiate() copies from a template or a live object: the components, the tree of
 * children, field values, placement and the references between them. The tests build a source
 * object, clone it and compare both sides, since the source has to come through unchanged.
 * Components on a template are not awakened, whereas those of an active clone are, after their
 * fields have been copied. References count as internal when they point into the copied tree and
 * are then moved to the matching part of the clone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Holds a reference of each kind that cloning has to redirect: to an object, to a transform, to a
// component, and inside a vector.
class Link : public engine::Behaviour {
  FLUME_COMPONENT(Link)
 public:
  int speed = 1;
  Ref<GameObject> target;
  Ref<engine::Transform> anchor;
  Ref<Link> peer;
  std::vector<Ref<GameObject>> list;
  // Stays at -1 until Awake runs, then keeps the speed seen at that moment. So it tells both
  // whether Awake ran and whether the copied fields were there in time.
  int awakeSpeed = -1;
  void Awake() override { awakeSpeed = speed; }
};

// Two final kinds, told apart by their own class's key.
class Wheel final : public engine::Behaviour {
  FLUME_COMPONENT(Wheel)
};
class Seat final : public engine::Behaviour {
  FLUME_COMPONENT(Seat)
};

class CloneTest : public testsupport::EngineTest {};

TEST_F(CloneTest, EachFinalKindIsFoundAsItselfOnTheOriginalAndOnTheClone) {
  GameObject* tmpl = engine_->CreateTemplate("cart");
  tmpl->AddComponent<Wheel>();
  tmpl->AddComponent<Link>();
  tmpl->AddComponent<Seat>();
  tmpl->AddComponent<Wheel>();
  GameObject* clone = engine::Instantiate(tmpl);
  for (GameObject* go : {tmpl, clone}) {
    EXPECT_EQ(go->GetComponents<Wheel>().size(), 2u);
    ASSERT_EQ(go->GetComponents<Seat>().size(), 1u);
    // Components keep the order they were added in, with the transform first: Transform 0, Wheel
    // 1, Link 2, Seat 3, Wheel 4. The transform is not a Behaviour, which is why four are counted
    // below.
    EXPECT_EQ(go->GetComponent<Seat>(), go->components()[3].get());
    EXPECT_EQ(go->GetComponent<engine::Transform>(), go->transform());
    EXPECT_EQ(go->GetComponents<engine::Behaviour>().size(), 4u);
    EXPECT_EQ(go->GetComponents<Link>().size(), 1u);
  }
}

TEST_F(CloneTest, InternalReferencesPointIntoTheCloneAndOutsideOnesStay) {
  GameObject* outside = GameObject::Create("outside");
  GameObject* tmpl = engine_->CreateTemplate("vehicle");
  GameObject* seat = engine_->CreateObject("seat", tmpl->transform());
  GameObject* grip = engine_->CreateObject("grip", seat->transform());
  auto* root = tmpl->AddComponent<Link>();
  auto* seatLink = seat->AddComponent<Link>();
  root->target = grip;
  root->anchor = seat->transform();
  root->peer = seatLink;
  // One entry inside the tree and one outside, so references have to be judged one by one and not
  // by the list.
  root->list = {grip, outside};
  seatLink->target = outside;
  // Root and seat now refer to each other. Whichever is copied first refers to something whose
  // copy may not exist yet.
  seatLink->peer = root;

  GameObject* copy = engine::Instantiate(tmpl);
  ASSERT_NE(copy, tmpl);
  auto* c = copy->GetComponent<Link>();
  GameObject* cSeat = copy->transform()->Find("seat")->gameObject();
  GameObject* cGrip = copy->transform()->Find("seat/grip")->gameObject();
  EXPECT_EQ(c->target.get(), cGrip);
  EXPECT_EQ(c->anchor.get(), cSeat->transform());
  EXPECT_EQ(c->peer.get(), cSeat->GetComponent<Link>());
  EXPECT_EQ(c->list[0].get(), cGrip);
  EXPECT_EQ(c->list[1].get(), outside);
  EXPECT_EQ(cSeat->GetComponent<Link>()->target.get(), outside);
  EXPECT_EQ(cSeat->GetComponent<Link>()->peer.get(), c);
  // The template itself is untouched.
  EXPECT_EQ(root->target.get(), grip);
  EXPECT_EQ(seatLink->peer.get(), root);
}

TEST_F(CloneTest, FieldsChangedOnTheTemplateCarryOverAndAwakeSeesThem) {
  GameObject* tmpl = engine_->CreateTemplate("t");
  auto* link = tmpl->AddComponent<Link>();
  EXPECT_EQ(link->awakeSpeed, -1);  // templates never run
  link->speed = 9;
  GameObject* copy = engine::Instantiate(tmpl, engine::Vec3(1, 2, 3), engine::Quat(1, 0, 0, 0));
  auto* c = copy->GetComponent<Link>();
  EXPECT_EQ(c->speed, 9);
  // 9 and not the default 1: the template's value was in place before Awake ran on the clone.
  EXPECT_EQ(c->awakeSpeed, 9);
  EXPECT_EQ(copy->transform()->position(), engine::Vec3(1, 2, 3));
  EXPECT_FALSE(copy->IsTemplate());
  // Two Link components exist, but the search leaves out the one on the template.
  EXPECT_EQ(engine_->FindObjectsOfType<Link>().size(), 1u);
}

TEST_F(CloneTest, CloneUnderAParentKeepsLocalPlacementUnlessAskedForWorld) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  GameObject* src = GameObject::Create("src");
  src->transform()->SetPosition({1, 1, 1});

  // Without the flag the source's placement is taken as local, so (1, 1, 1) under a parent at x =
  // 10 ends up at x = 11. With `true` the world position is kept instead.
  GameObject* local = engine::Instantiate(src, parent->transform());
  EXPECT_EQ(local->transform()->localPosition(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(local->transform()->position(), engine::Vec3(11, 1, 1));

  GameObject* world = engine::Instantiate(src, parent->transform(), true);
  EXPECT_EQ(world->transform()->position(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(world->transform()->parent(), parent->transform());
}

TEST_F(CloneTest, InactiveChildrenStayInactiveInTheClone) {
  GameObject* tmpl = engine_->CreateTemplate("segment");
  GameObject* checkpoint = engine_->CreateObject("checkpoint", tmpl->transform());
  checkpoint->SetActive(false);
  checkpoint->AddComponent<Link>();
  GameObject* copy = engine::Instantiate(tmpl);
  GameObject* cc = copy->transform()->Find("checkpoint")->gameObject();
  EXPECT_FALSE(cc->ActiveInHierarchy());
  EXPECT_EQ(cc->GetComponent<Link>()->awakeSpeed, -1);
  // The clone of an inactive child is not awakened by Instantiate(). Its Awake waits for this
  // first activation and then sees the default speed of 1.
  cc->SetActive(true);
  EXPECT_EQ(cc->GetComponent<Link>()->awakeSpeed, 1);
}

TEST_F(CloneTest, RefsReadAsNoneAfterDestroyImmediate) {
  GameObject* go = GameObject::Create("x");
  Ref<GameObject> r = go;
  Ref<Link> l = go->AddComponent<Link>();
  EXPECT_TRUE(r);
  engine::DestroyImmediate(go);
  // Both references read as none right after the call, before a frame is stepped, and the one to
  // the component goes along with its object.
  EXPECT_FALSE(r);
  EXPECT_FALSE(l);
  EXPECT_EQ(engine_->Find("x"), nullptr);
  Frames(1);
  EXPECT_EQ(engine_->ObjectCount(), 0u);
}

}  // namespace
