/*
 * Builds the vehicle template and checks that it is wired up as gameplay expects. The first test
 * takes the economy asset as the measure: riders and bodies are compared with it by count, and
 * riders also by position, so the order of the characters matters. The second test ties three
 * numbers together: the hull collider's underside, the length of the ground ray and the ride
 * height. Changing one of them without the others breaks it.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/EconomyData.h"
#include "content/vehicle/VehicleTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/StuntManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/FollowTargetFixedRotation.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/PlayerScript.h"
#include "game/rider/RunnerController.h"
#include "game/rider/VehicleSettings_Gameplay.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class VehicleTemplateTest : public testsupport::EngineTest {};

TEST_F(VehicleTemplateTest, CarriesEveryRiderAndBodyOfTheEconomy) {
  std::string error;
  // The asset is loaded only if it isn't there yet, and the error text is printed when loading
  // fails. This comes before the build because the expected counts are taken from the asset.
  ASSERT_TRUE(content::EconomyAsset() || content::LoadEconomyAsset(error)) << error;
  const auto eco = content::EconomyAsset();
  GameObject* t = content::BuildVehicleTemplate();
  EXPECT_EQ(t->tag(), "Player");
  EXPECT_EQ(t->layer(), engine::LayerMask::Motorcycle);
  auto* body = t->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->allowSleep);
  auto* move = t->GetComponent<game::PlayerMove>();
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->cameraTarget->GetComponent<game::FollowTargetFixedRotation>());
  EXPECT_TRUE(move->bodyTrigger->GetComponent<game::BodyTrigger>());
  EXPECT_TRUE(move->bodyTrigger->GetComponent<engine::Collider>()->isTrigger);
  EXPECT_TRUE(move->leftPartticle && move->rightParticle && move->MovementAudio &&
              move->SplineAudio && move->playerCollider);
  // The spline controller has to be switched off in the template.
  EXPECT_FALSE(move->splineController->IsEnabled());
  EXPECT_TRUE(t->transform()->FindDeep("backflip particle"));
  EXPECT_TRUE(t->transform()->FindDeep("frontflip particle"));
  ASSERT_TRUE(t->transform()->FindDeep("StuntDetector"));
  EXPECT_TRUE(
      t->transform()->FindDeep("StuntDetector")->gameObject()->GetComponent<game::StuntManager>());

  auto* script = t->GetComponent<game::PlayerScript>();
  // These two are assertions, not expectations, because the loop below indexes the script's
  // characters by the asset's positions and would run past the end of a shorter list.
  ASSERT_EQ(script->characters.size(), eco->characters.size());
  ASSERT_EQ(script->vehiclesSettings.size(), eco->vehicles.size());
  for (std::size_t i = 0; i < eco->characters.size(); ++i) {
    game::IK_Snap_new* r = script->characters[i].characterIKSnap.get();
    // Only "girl" and "kid" are told apart; any other rider type in the asset, a misspelt one
    // included, is expected to be Male.
    const std::string& type = eco->characters[i].riderType;
    const game::characterType want = type == "girl"  ? game::characterType::Girl
                                     : type == "kid" ? game::characterType::Kid
                                                     : game::characterType::Male;
    EXPECT_EQ(r->CharacterType, want) << i;
    EXPECT_TRUE(r->GetComponent<engine::Animator>()) << i;
    EXPECT_TRUE(r->bodytrig) << i;
    // The ragdoll: jointed bodies on the ragdoll layer with the pelvis the camera follows.
    GameObject* doll = r->Ragdoll_target.get();
    ASSERT_TRUE(doll) << i;
    engine::Transform* hips = doll->transform()->FindDeep("mixamorig:Hips");
    ASSERT_TRUE(hips) << i;
    EXPECT_TRUE(hips->gameObject()->GetComponent<engine::Rigidbody>()) << i;
    int joints = 0;
    // Only direct children of the doll are visited, so the jointed parts must hang flat under it.
    // A part nested deeper would be missed by both the layer check and the joint count.
    for (int c = 0; c < doll->transform()->childCount(); ++c) {
      GameObject* part = doll->transform()->GetChild(c)->gameObject();
      EXPECT_EQ(part->layer(), engine::LayerMask::Ragdoll);
      // The comparison adds 1 for a part with a joint and 0 for one without, so parts without a
      // joint are allowed as long as eight have one.
      joints += part->GetComponent<engine::Joint>() != nullptr;
    }
    EXPECT_GE(joints, 8) << i;
  }
  // Every body is its own: a look and both anchor sets.
  std::set<std::string> names;
  // The set drops repeated names. Two bodies sharing a name would leave it smaller than the number
  // of vehicles and fail the count after the loop.
  for (const auto& v : script->vehiclesSettings) {
    names.insert(v->gameObject()->name());
    EXPECT_TRUE(v->leftHandIK && v->rightFootIK && v->headLookAt && v->mainbodyTransform);
    EXPECT_TRUE(v->leftHandIKFemale && v->rightFootIKFemale && v->headLookAtFemale &&
                v->mainbodyTransformFemale);
    EXPECT_FALSE(v->objects.empty());
  }
  EXPECT_EQ(names.size(), eco->vehicles.size());
}

TEST_F(VehicleTemplateTest, TheGroundRayStartsInsideTheHullAndReachesBelowIt) {
  GameObject* t = content::BuildVehicleTemplate();
  const auto* hull = t->GetComponent<engine::BoxCollider>();
  // The underside in the collider's own coordinates: a centre at 0.1 with a height of 1.0 gives
  // 0.1 - 0.5 = -0.4.
  const float bottom = hull->center.get().y - hull->size.get().y * 0.5f;
  EXPECT_LT(bottom, 0.0f);
  // The ray must reach more than 0.1 past the underside. With the underside at -0.4, kGroundRay
  // has to be longer than 0.5.
  EXPECT_GT(bottom, -game::PlayerMove::kGroundRay + 0.1f);
  // The slide segments are tested against this same constant, so a change to the hull's size or
  // centre also moves the height their splines need.
  EXPECT_FLOAT_EQ(-bottom, content::kVehicleRideHeight);
}

}  // namespace
