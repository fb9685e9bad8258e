/*
 * Builds courses from comma-separated orders and checks which segments appear, where they stand
 * and which parts of them are switched on. The fixture supplies small numbered templates of known
 * length and an anchor, so that names reveal the choice of template and positions can be worked
 * out by hand. A test sets the order list, asks for a level counted from 1, and inspects the
 * generator's list of placed objects. Further tests cover the background strip, bonus courses,
 * refused orders, the reset of marked segments and the measuring of a segment's length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "game/track/TrackGenerator.h"
#include "game/track/TrackSegment.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::TrackGenerator;
using game::TrackSegment;

// Templates of 10-unit segments along their forward axis, no gaps, no height steps.
class TrackGeneratorTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* g = GameObject::Create("Generator");
    gen = g->AddComponent<TrackGenerator>();
    GameObject* anchor = GameObject::Create("Anchor");
    anchor->transform()->SetEulerAngles({0, 90, 0});  // courses run along +X
    gen->trackContainers = {anchor};
    for (int i = 1; i <= 3; ++i)
      gen->startSegments.push_back(Template("Start" + std::to_string(i), 10));
    for (int i = 1; i <= 4; ++i)
      gen->trackSegments.push_back(Template("Mid" + std::to_string(i), 10));
    for (int i = 1; i <= 2; ++i)
      gen->trackSegmentsBonus.push_back(Template("Bonus" + std::to_string(i), 10));
    for (int i = 1; i <= 3; ++i)
      gen->endSegments.push_back(Template("End" + std::to_string(i), 10));
  }

  // Builds a template with the child objects the generator switches or reads. Zero gap and height
  // ranges remove chance from the placement, so positions depend on the length alone.
  GameObject* Template(const std::string& name, float length) {
    auto& e = *engine_;
    GameObject* t = e.CreateTemplate(name);
    auto* ts = t->AddComponent<TrackSegment>();
    ts->nextSegmentDistanceMinMax = {0, 0};
    ts->nextSegmentHeightMinMax = {0, 0};
    ts->segmentLength = length;
    GameObject* end = e.CreateObject("End", t->transform());
    // The end point agrees with segmentLength, so the two give the same place for the next
    // segment.
    end->transform()->SetLocalPosition({0, 0, length});
    ts->segmentEndPoint = end->transform();
    ts->checkPointObject = e.CreateObject("Checkpoint", t->transform());
    ts->FuelContainer = e.CreateObject("Fuel", t->transform());
    ts->coinsContainer = e.CreateObject("Coins", t->transform());
    // Hidden in the template, so visible coins on a placed segment prove that the generator turned
    // them on.
    ts->coinsContainer->SetActive(false);
    ts->startSegmentBGHeightReference = e.CreateObject("BGRef", t->transform())->transform();
    return t;
  }

  TrackSegment* Seg(std::size_t i) const {
    return gen->generatedTrackObjects[i]->GetComponent<TrackSegment>();
  }
  // Takes a pointer to a member, so one helper can read the checkpoint, the tank or another part.
  // The result has one flag per placed segment, in course order.
  std::vector<bool> Active(engine::Ref<GameObject> TrackSegment::*part) const {
    std::vector<bool> out;
    for (auto& g : gen->generatedTrackObjects)
      out.push_back((g->GetComponent<TrackSegment>()->*part)->ActiveSelf());
    return out;
  }

  TrackGenerator* gen = nullptr;
};

TEST_F(TrackGeneratorTest, OneAndTwoEntryOrders) {
  // Entries count from 1. The first picks the start and the last the end, so a lone "3" serves as
  // both and gives Start3 and End3.
  gen->predefinedTrackOrders = {"3", "2,1"};
  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
  ASSERT_EQ(gen->generatedTrackObjects.size(), 2u);
  EXPECT_EQ(gen->generatedTrackObjects[0]->name(), "1 - Start3");
  EXPECT_EQ(gen->generatedTrackObjects[1]->name(), "2 - End3");
  EXPECT_NE(engine_->Find("Track - 1"), nullptr);

  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(2));
  // Still two and not four: building a course replaces the list of the one before.
  ASSERT_EQ(gen->generatedTrackObjects.size(), 2u);
  EXPECT_EQ(gen->generatedTrackObjects[0]->name(), "1 - Start2");
  EXPECT_EQ(gen->generatedTrackObjects[1]->name(), "2 - End1");
  // ceil((2 - 2) / 2) = 0: the start segment keeps the checkpoint and the tank.
  EXPECT_EQ(Active(&TrackSegment::checkPointObject), (std::vector<bool>{true, false}));
  EXPECT_EQ(Active(&TrackSegment::FuelContainer), (std::vector<bool>{true, false}));
  EXPECT_EQ(gen->currentStartSegment.get(), Seg(0));
  EXPECT_EQ(gen->currentEndSegment.get(), Seg(1));
  EXPECT_TRUE(Logged("is per check point banega : 0"));
}

TEST_F(TrackGeneratorTest, SegmentsChainEndToEndAlongTheAnchor) {
  // The first and last numbers index the start and end lists, while those between index the
  // middles: Start1, Mid2, Mid3, End1.
  gen->predefinedTrackOrders = {"1,2,3,1"};
  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
  ASSERT_EQ(gen->generatedTrackObjects.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const Vec3 p = gen->generatedTrackObjects[i]->transform()->position();
    // With 10-unit segments and no gaps the origins fall at x = 0, 10, 20 and 30. The anchor's
    // quarter turn carries the forward axis from z to x.
    EXPECT_NEAR(p.x, 10.0f * static_cast<float>(i), 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  }
  EXPECT_EQ(gen->generatedTrackObjects[2]->name(), "3 - Mid3");
}

TEST_F(TrackGeneratorTest, SingleCheckpointAndTankOnTheMiddleSegment) {
  struct Case {
    int middles;
    std::size_t expectedIndex;
  };
  // The index kept is ceil((count - 2) / 2), where count includes start and end. Ten middles give
  // 5, nine give ceil(4.5) = 5, and one gives ceil(0.5) = 1.
  for (Case c : {Case{10, 5}, Case{9, 5}, Case{1, 1}}) {
    std::string order = "1";
    for (int i = 0; i < c.middles; ++i) order += ",2";
    order += ",1";
    gen->predefinedTrackOrders = {order};
    ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
    // Two more than the middles, for the start and end segments, neither of which may keep a
    // checkpoint here.
    std::vector<bool> expected(static_cast<std::size_t>(c.middles) + 2, false);
    expected[c.expectedIndex] = true;
    EXPECT_EQ(Active(&TrackSegment::checkPointObject), expected) << c.middles;
    EXPECT_EQ(Active(&TrackSegment::FuelContainer), expected) << c.middles;
    // The cadence (default 1) marked every middle segment and showed its coins.
    for (std::size_t i = 1; i + 1 < expected.size(); ++i) {
      EXPECT_TRUE(Seg(i)->isCheckpointEnabled);
      EXPECT_TRUE(Seg(i)->coinsContainer->ActiveSelf());
    }
    EXPECT_FALSE(Seg(0)->isCheckpointEnabled);
  }
}

TEST_F(TrackGeneratorTest, CadenceThreeShowsCoinsOnEveryThirdMiddle) {
  gen->segmentsbeforeEachCheckpoint = 3;
  gen->predefinedTrackOrders = {"1,2,2,2,2,2,2,2,1"};
  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
  std::vector<bool> coins;
  for (std::size_t i = 1; i <= 7; ++i) coins.push_back(Seg(i)->coinsContainer->ActiveSelf());
  // Coins show at the third and sixth middles; the seventh begins a new group of three and stays
  // without.
  EXPECT_EQ(coins, (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST_F(TrackGeneratorTest, BackgroundStripCoversTheCourse) {
  // A 40-unit background piece and a course whose last segment lies 1,000 units along X.
  gen->backgroundSegments = {Template("BG", 40)};
  gen->endSegments = {Template("FarEnd", 10)};
  // The start takes 10 units and this piece 990, which puts the end segment's origin at 1000.
  GameObject* longMid = Template("Long", 990);
  gen->trackSegments = {longMid};
  gen->predefinedTrackOrders = {"1,1,1"};
  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
  EXPECT_NEAR(gen->generatedTrackObjects.back()->transform()->position().x, 1000.0f, 1e-2f);
  GameObject* bgs = engine_->Find("BGs");
  ASSERT_NE(bgs, nullptr);
  // 1000 / 40 = 25 pieces for the distance plus 2 extra. The first stands one piece length before
  // the course begins, at -40.
  ASSERT_EQ(bgs->transform()->childCount(), 27);
  EXPECT_NEAR(bgs->transform()->GetChild(0)->position().x, -40.0f, 1e-3f);
  EXPECT_EQ(bgs->transform()->GetChild(26)->gameObject()->name(), "27 - BG");
}

TEST_F(TrackGeneratorTest, BackgroundStripFollowsACourseAlongZ) {
  // With the anchor unturned the course runs along z, so the strip has to measure its distance on
  // that axis: 10 + 390 = 400.
  gen->trackContainers[0]->transform()->SetEulerAngles({0, 0, 0});
  gen->backgroundSegments = {Template("BG", 40)};
  gen->trackSegments = {Template("Long", 390)};
  gen->predefinedTrackOrders = {"1,1,1"};
  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
  EXPECT_NEAR(gen->generatedTrackObjects.back()->transform()->position().z, 400.0f, 1e-2f);
  GameObject* bgs = engine_->Find("BGs");
  ASSERT_NE(bgs, nullptr);
  EXPECT_EQ(bgs->transform()->childCount(), 12);  // 400 / 40 + 2
  EXPECT_NEAR(bgs->transform()->GetChild(0)->position().z, -40.0f, 1e-3f);
}

TEST_F(TrackGeneratorTest, BonusCourseKeepsEveryCheckpointTheCadenceGave) {
  // One start, three bonus middles and one end. Bonus courses have a list of their own, and the
  // ordinary one stays empty.
  gen->predefinedBonusTrackOrders = {"1,1,2,1,2"};
  ASSERT_TRUE(gen->GenerateBonusTrackPredefinedAtRuntime(1));
  ASSERT_EQ(gen->generatedbonusTrackObjects.size(), 5u);
  EXPECT_TRUE(gen->generatedTrackObjects.empty());
  EXPECT_EQ(gen->generatedbonusTrackObjects[1]->name(), "2 - Bonus1");
  // An ordinary course would keep a single checkpoint, at index ceil(3 / 2) = 2. Here all three
  // middles keep theirs.
  for (std::size_t i = 1; i <= 3; ++i)
    EXPECT_TRUE(gen->generatedbonusTrackObjects[i]
                    ->GetComponent<TrackSegment>()
                    ->checkPointObject->ActiveSelf());
  EXPECT_NE(engine_->Find("Track - 1"), nullptr);
}

TEST_F(TrackGeneratorTest, NoStartSegmentsPlacesTheFirstMiddleAtTheAnchor) {
  GameObject* earlier = GameObject::Create("Earlier");
  auto* earlierSeg = earlier->AddComponent<TrackSegment>();
  // Set beforehand to show that a course without a start segment leaves this reference as it was.
  gen->currentStartSegment = earlierSeg;
  gen->startSegments.clear();
  // Changed on the template, so both copies of Mid1 get a fixed height step of 5.
  gen->trackSegments[0]->GetComponent<TrackSegment>()->nextSegmentHeightMinMax = {5, 5};
  // The 9 would be out of range in a filled start list. With that list empty the entry is passed
  // over, and three segments remain.
  gen->predefinedTrackOrders = {"9,1,1,2"};
  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
  ASSERT_EQ(gen->generatedTrackObjects.size(), 3u);
  EXPECT_EQ(gen->generatedTrackObjects[0]->name(), "1 - Mid1");
  // The step does not apply to the first segment, which stands at the anchor's height; the second
  // is then raised to 5.
  EXPECT_NEAR(gen->generatedTrackObjects[0]->transform()->position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(gen->generatedTrackObjects[1]->transform()->position().y, 5.0f, 1e-4f);
  EXPECT_EQ(gen->currentStartSegment.get(), earlierSeg);
}

TEST_F(TrackGeneratorTest, SeveralAnchorsBuildOneCourseEach) {
  GameObject* second = GameObject::Create("Anchor2");
  second->transform()->SetPosition({0, 0, 50});
  second->transform()->SetEulerAngles({0, 90, 0});
  gen->trackContainers.push_back(second);
  gen->predefinedTrackOrders = {"1,2,2,2,1"};
  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
  // Two anchors with five segments each share one list, so index 5 is the first segment of the
  // second course.
  ASSERT_EQ(gen->generatedTrackObjects.size(), 10u);
  EXPECT_NEAR(gen->generatedTrackObjects[5]->transform()->position().z, 50.0f, 1e-3f);
  // The pass runs over the combined list: only index ceil(8 / 2) = 4 keeps its checkpoint.
  std::vector<bool> expected(10, false);
  expected[4] = true;
  EXPECT_EQ(Active(&TrackSegment::checkPointObject), expected);
}

TEST_F(TrackGeneratorTest, FaultyOrdersBuildNothingAndNameTheEntry) {
  struct Case {
    std::string order;
    int level;
    std::string logged;
  };
  const Case cases[] = {
      {"1,x,1", 1, "level 1, entry 2 \"x\" is not a whole number"},
      {"1,2.5,1", 1, "entry 2 \"2.5\" is not a whole number"},
      {"1,9,1", 1, "entry 2 (9) is outside the middle segments"},
      {"7,1,1", 1, "entry 1 (7) is outside startSegments"},
      {"1,1,0", 1, "entry 3 (0) is outside endSegments"},
      {",1,1", 1, "begins with a comma"},
      {"", 1, "is empty"},
      {"1,1", 4, "level 4 has no track order"},
      {"1,,1", 1, "entry 2 \"\" is not a whole number"},
      {"1,70000,1", 1, "entry 2 \"70000\" is not a whole number"},
  };
  for (const Case& c : cases) {
    // Without this an earlier case's message could satisfy the check, since several cases expect
    // similar text.
    errorLines_.clear();
    gen->predefinedTrackOrders = {c.order};
    // An unchanged object count shows that a faulty order is refused before anything is created,
    // even when the bad entry comes last.
    const std::size_t before = engine_->ObjectCount();
    EXPECT_FALSE(gen->GenerateTrackPredefinedAtRuntime(c.level)) << c.order;
    EXPECT_TRUE(LoggedError(c.logged)) << c.order;
    EXPECT_EQ(engine_->ObjectCount(), before) << c.order;
  }
  // Blanks around the digits are fine.
  gen->predefinedTrackOrders = {" 1 , 2 ,1 "};
  EXPECT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
}

TEST_F(TrackGeneratorTest, ResetRecreatesMarkedSegmentsInPlace) {
  // Index 2 of the course below comes from this template, and the Mid1 segments around it are not
  // marked.
  gen->trackSegments[1]->GetComponent<TrackSegment>()->resetOnCheckpoint = true;
  gen->trackSegments[1]->GetComponent<TrackSegment>()->segmentID = 2;
  gen->predefinedTrackOrders = {"1,1,2,1,1"};
  ASSERT_TRUE(gen->GenerateTrackPredefinedAtRuntime(1));
  // The reference turns null once its object is destroyed, which is how the test sees that the
  // segment was replaced and not just moved.
  engine::Ref<GameObject> old = gen->generatedTrackObjects[2];
  // Copied before the reset, because the old object can no longer be asked afterwards.
  const Vec3 where = old->transform()->position();
  gen->ResetGeneratedTrackSegments();
  Frames(1);
  EXPECT_FALSE(old);
  GameObject* fresh = gen->generatedTrackObjects[2].get();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->name(), "3 - Mid2");
  EXPECT_NEAR(glm::distance(fresh->transform()->position(), where), 0.0f, 1e-4f);
  // The template does not carry this flag; the cadence set it on the placed segment, so the
  // replacement has to take it over.
  EXPECT_TRUE(fresh->GetComponent<TrackSegment>()->isCheckpointEnabled);
  EXPECT_EQ(fresh->transform()->parent()->gameObject()->name(), "Track - 1");
}

TEST_F(TrackGeneratorTest, SetLengthMeasuresToTheEndPoint) {
  GameObject* seg = GameObject::Create("Seg");
  auto* ts = seg->AddComponent<TrackSegment>();
  GameObject* end = engine_->CreateObject("End", seg->transform());
  // A 3-4-5 triangle: the straight distance is sqrt(30 * 30 + 40 * 40) = 50, so height counts and
  // z alone would give 40.
  end->transform()->SetLocalPosition({0, 30, 40});
  ts->segmentEndPoint = end->transform();
  ts->SetLength();
  EXPECT_FLOAT_EQ(ts->segmentLength, 50.0f);
}

}  // namespace
