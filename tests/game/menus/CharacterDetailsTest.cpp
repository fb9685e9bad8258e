/*
 * Checks blinking on a rider built from the roster, by reading the transforms that the blend
 * shapes move instead of the weights themselves. One test lets frames run so that the component
 * blinks on its own delays; the other sets the weight directly and runs no frames, so the timed
 * blink cannot interfere.
 */
#include "game/menus/CharacterDetails.h"

#include <gtest/gtest.h>

#include "content/vehicle/RiderModels.h"
#include "engine/animation/BlendShapes.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::CharacterDetails;

// A rider of the roster on an empty stage, blinking.
class CharacterDetailsTest : public testsupport::EngineTest {
 protected:
  CharacterDetails* Stage(game::characterType type, int eyesAtIndex) {
    engine::GameObject* stage = engine_->CreateObject("Stage");
    // The stage stays inactive until the fields are filled in, so that the component finds its
    // face, index and delays in place when it becomes active.
    stage->SetActive(false);
    content::BuildRider(stage->transform(), content::LookFor(1, "Rider", type));
    head_ = stage->transform()->FindDeep("mixamorig:Head");
    auto* d = stage->AddComponent<CharacterDetails>();
    d->Face = head_->Find("Face")->gameObject();
    // Not each model need have lashes, so the field is left unset when the head has no such child.
    if (engine::Transform* lashes = head_->Find("EyeLashes")) d->EyeLashes = lashes->gameObject();
    d->EyesAtIndex = eyesAtIndex;
    d->EyeCloseDelay = 2.0f;  // open this long
    d->EyeOpenDelay = 0.25f;  // closed this long
    stage->SetActive(true);
    return d;
  }
  float EyeHeight() const { return head_->FindDeep("LeftEye")->localScale().y; }
  float LidY() const { return head_->FindDeep("LeftEyeLid")->localPosition().y; }

  engine::Transform* head_ = nullptr;
};

TEST_F(CharacterDetailsTest, TheEyesCloseAndOpenOnTheirDelays) {
  CharacterDetails* d = Stage(game::characterType::Male, 0);
  EXPECT_FLOAT_EQ(EyeHeight(), 1.0f);
  Frames(30, 0.01f);  // 0.3 s: the open weight is set
  EXPECT_FLOAT_EQ(EyeHeight(), 1.0f);
  // The first 0.25 s pass before the open weight is set, then the eyes stay open for 2 s, so they
  // close at 2.25 s; this samples at 2.3 s. They reopen at 2.5 s and are sampled at 2.6 s.
  Frames(200, 0.01f);  // past 2.25 s: closed
  EXPECT_LT(EyeHeight(), 0.3f);
  Frames(30, 0.01f);  // open again
  EXPECT_FLOAT_EQ(EyeHeight(), 1.0f);

  // An inactive model stops blinking where it is.
  d->gameObject()->SetActive(false);
  Frames(300, 0.01f);
  EXPECT_FLOAT_EQ(EyeHeight(), 1.0f);
}

TEST_F(CharacterDetailsTest, EyesAtIndexPicksTheLidsAndTheLashesFollow) {
  CharacterDetails* d = Stage(game::characterType::Girl, 1);
  ASSERT_TRUE(d->EyeLashes);
  const float lidOpen = LidY();
  const float lashOpen = head_->FindDeep("LeftEyeLash")->localPosition().y;
  d->SetEyesWeight(100.0f);
  EXPECT_LT(LidY(), lidOpen);
  EXPECT_FLOAT_EQ(EyeHeight(), 1.0f) << "shape 0 stays where it was";
  EXPECT_LT(head_->FindDeep("LeftEyeLash")->localPosition().y, lashOpen);
  d->SetEyesWeight(0.0f);
  EXPECT_FLOAT_EQ(LidY(), lidOpen);
}

}  // namespace
