/*
 * Drives particle systems frame by frame and checks births, deaths, motion and play state. Each
 * test starts from MakeSpray, changes settings where needed, steps time with Frames and then reads
 * the counts, flags or particles. A plain Frames step is 1/120 s, so 12 frames are 0.1 s and 60
 * are 0.5 s, the spray's whole lifetime. Three tests run the same spray once watched and once
 * unwatched and compare the recorded runs, which holds the unwatched path to the same results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vec3;

class ParticleSystemTest : public testsupport::EngineTest {
 protected:
  // A spray: 10 particles a second, each living half a second, straight ahead.
  ParticleSystem* MakeSpray(bool playOnAwake = true, const char* name = "spray") {
    GameObject* go = GameObject::Create(name);
    // The object stays inactive while it is set up, so the activation at the end is what starts
    // the system, with playOnAwake and the other settings already in place.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = playOnAwake;
    ps->main.startLifetime = 0.5f;
    ps->main.startSpeed = 4.0f;
    ps->shape.angle = 0.0f;
    ps->emission.rateOverTime = 10.0f;
    go->SetActive(true);
    return ps;
  }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate) {
  ParticleSystem* ps = MakeSpray();
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_TRUE(ps->isEmitting());
  Frames(12);  // 0.1 s
  EXPECT_EQ(ps->particleCount(), 1);
  Frames(48);  // 0.5 s: the first particle has just died
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesMoveAlongTheEmitterForward) {
  ParticleSystem* ps = MakeSpray(false);
  ps->transform()->SetPosition({1, 2, 3});
  ps->transform()->SetEulerAngles({0, 90, 0});  // forward is +X
  ps->main.startColor = {0.2f, 0.5f, 1.0f, 1.0f};
  ps->Emit(1);
  Frames(30);  // 0.25 s at 4 units/s
  ASSERT_EQ(ps->particleCount(), 1);
  const engine::Particle& p = ps->particles()[0];
  // x starts at 1 and gains 4 * 0.25 = 1 along +X, giving 2; y and z stay at 2 and 3.
  EXPECT_NEAR(p.position.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.position.z, 3.0f, 1e-4f);
  EXPECT_NEAR(p.age, 0.25f, 1e-5f);
  EXPECT_EQ(p.color, engine::Vec4(0.2f, 0.5f, 1.0f, 1.0f));
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndPlayingEndsWithTheLastParticle) {
  struct Case {
    engine::ParticleSystemStopBehavior behavior;
    bool playingRightAfter;
  };
  const std::vector<Case> cases = {
      {engine::ParticleSystemStopBehavior::StopEmitting, true},
      {engine::ParticleSystemStopBehavior::StopEmittingAndClear, false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh engine, so no spray is left over from the one before. engine_ is
    // pointed at the engine that Reset returns before the new spray is made.
    engine_ = &engine::Engine::Reset();
    ParticleSystem* ps = MakeSpray();
    Frames(30);
    const int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    ps->Stop(true, c.behavior);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->IsPlaying(), c.playingRightAfter);
    Frames(1);
    // StopEmitting lets living particles age out, so the count cannot rise; with clearing it must
    // be 0 already.
    EXPECT_LE(ps->particleCount(), c.playingRightAfter ? alive : 0);
    // 1 + 60 frames are about 0.508 s, just over the 0.5 s lifetime, so even a particle born right
    // before Stop is gone.
    Frames(60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->isStopped());
  }
}

TEST_F(ParticleSystemTest, PlayWhilePlayingKeepsGoing) {
  ParticleSystem* ps = MakeSpray();
  Frames(30);
  const float t = ps->time();
  ps->Play();
  EXPECT_FLOAT_EQ(ps->time(), t);
  EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
  ParticleSystem* ps = MakeSpray();
  Frames(30);
  ps->Pause();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->isPaused());
  // auto without a reference makes a copy, so the saved positions cannot change along with the
  // live particles.
  const auto before = ps->particles();
  Frames(30);
  ASSERT_EQ(ps->particles().size(), before.size());
  EXPECT_EQ(ps->particles()[0].position, before[0].position);
  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  Frames(1);
  EXPECT_NE(ps->particles()[0].position, before[0].position);
}

TEST_F(ParticleSystemTest, EmissionOffPlaysWithoutParticles) {
  ParticleSystem* ps = MakeSpray();
  ps->emission.enabled = false;
  Frames(60);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->emission.enabled = true;
  // One particle after 0.1 s shows that the 0.5 s spent switched off left no backlog, which at 10
  // a second would have added about five.
  Frames(12);
  EXPECT_EQ(ps->particleCount(), 1);
}

TEST_F(ParticleSystemTest, OneCycleBurstWithoutLoopEndsByItself) {
  ParticleSystem* ps = MakeSpray(false, "explosion");
  ps->main.loop = false;
  ps->main.duration = 0.25f;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.burstCount = 30;
  ps->main.maxParticles = 20;
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 20) << "capped by maxParticles";
  // 31 frames go past the 0.25 s cycle, so emission is over, but the burst lives 0.5 s and keeps
  // the system playing until the next 30 frames use that up.
  Frames(30);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsPlaying());
  Frames(30);
  EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, SameSeedSameSpray) {
  ParticleSystem* a = MakeSpray(true, "left");
  ParticleSystem* b = MakeSpray(true, "right");
  for (ParticleSystem* ps : {a, b}) {
    ps->shape.angle = 30.0f;
    ps->shape.radius = 0.2f;
    // Both have been playing with the narrow shape since activation, so they are cleared and
    // restarted for the cone to hold from the first particle. The false keeps the call to this
    // system alone, without its children.
    ps->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->Play(false);
  }
  Frames(40);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  ASSERT_GT(a->particleCount(), 1);
  for (int i = 0; i < a->particleCount(); ++i)
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
  EXPECT_NE(a->particles()[0].velocity, a->particles()[1].velocity) << "the cone spreads them";
}

// Nobody watching (headless): the particles keep their place, but they are born and
// die exactly as when drawn, so the system plays and stops on the same frames.
TEST_F(ParticleSystemTest, UnwatchedParticlesStayPutButLiveAndDieOnTheSameFrames) {
  std::vector<std::vector<int>> counts(2);
  std::vector<std::vector<bool>> playing(2);
  for (int watched = 0; watched < 2; ++watched) {
    engine_->SetWatched(watched == 1);
    ParticleSystem* ps = MakeSpray(true, watched ? "seen" : "unseen");
    ps->randomSeed = 7;
    ps->main.duration = 0.3f;
    ps->main.loop = false;
    ps->main.startLifetime = 0.25f;
    // With no radius, particles are born exactly at the emitter, so one that has not moved must
    // equal the transform's position.
    ps->shape.radius = 0.0f;
    ps->Play();
    // Emission lasts 0.3 s and the last particle up to 0.25 s more, about 66 frames, so 90 see the
    // whole run end.
    for (int f = 0; f < 90; ++f) {
      Frames(1);
      counts[watched].push_back(ps->particleCount());
      playing[watched].push_back(ps->IsPlaying());
      if (!watched && ps->particleCount() > 0) {
        EXPECT_EQ(ps->particles()[0].position, ps->transform()->position()) << "frame " << f;
      }
    }
    EXPECT_FALSE(ps->IsPlaying());
    engine::DestroyImmediate(ps->gameObject());
  }
  EXPECT_EQ(counts[0], counts[1]);
  EXPECT_EQ(playing[0], playing[1]);
}

TEST_F(ParticleSystemTest, ASprayUnwatchedForAWhileGoesOnAsOneWatchedAllAlong) {
  // Run alone in turn: one watched throughout, one unwatched at first. Once the
  // particles born unseen have died, the two sprays are the same particle for particle.
  std::vector<std::vector<engine::Vec3>> positions;
  for (int unwatchedFirst = 0; unwatchedFirst < 2; ++unwatchedFirst) {
    engine_->SetWatched(unwatchedFirst == 0);
    ParticleSystem* ps = MakeSpray(true, unwatchedFirst ? "late" : "always");
    ps->randomSeed = 11;
    ps->shape.angle = 30.0f;
    ps->shape.radius = 0.3f;
    ps->main.startLifetime = 0.2f;
    ps->emission.rateOverTime = 50.0f;
    ps->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->Play(false);
    // Half a second unwatched, then half a second watched: the second stretch is longer than the
    // 0.2 s lifetime, so the particles compared at the end were born while watched. For them to
    // match, the unwatched stretch must use up the random sequence just as a watched one does.
    Frames(60);
    engine_->SetWatched(true);
    Frames(60);
    positions.emplace_back();
    for (const auto& p : ps->particles()) positions.back().push_back(p.position);
    engine::DestroyImmediate(ps->gameObject());
  }
  ASSERT_GT(positions[0].size(), 3u);
  EXPECT_EQ(positions[0], positions[1]);
}

TEST_F(ParticleSystemTest, AnUnwatchedSprayLivesAndDiesAsAWatchedOneWhateverTheFrameTimes) {
  // Each case: frame times cycled through, a lifetime change half-way, a burst by hand
  // every so often, a cap. Watched and unwatched must count, play and age alike.
  struct Case {
    std::vector<float> frameTimes;
    float laterLifetime;
    int emitEvery;
    int maxParticles;
  };
  const float f = 1.0f / 120.0f;
  const Case cases[] = {
      {{f}, 0.5f, 0, 1000},
      {{f, f, 0.0f, 0.0f, f}, 0.5f, 0, 1000},
      {{1.0f / 60.0f, f, f}, 0.3f, 7, 1000},
      {{f * 0.1f}, 0.05f, 3, 1000},
      {{f, 1.0f / 30.0f}, 0.8f, 5, 12},
  };
  for (const Case& c : cases) {
    std::vector<int> counts[2];
    std::vector<bool> playing[2];
    std::vector<std::vector<float>> ages[2];
    for (int watched = 0; watched < 2; ++watched) {
      engine_->SetWatched(watched == 1);
      ParticleSystem* ps = MakeSpray(true, watched ? "seen" : "unseen");
      ps->main.startLifetime = 0.25f;
      ps->main.maxParticles = c.maxParticles;
      ps->emission.rateOverTime = 90.0f;
      for (int frame = 0; frame < 600; ++frame) {
        if (frame == 120) ps->main.startLifetime = c.laterLifetime;
        // Stopping here leaves 350 frames for the remaining particles to die. Even in the case
        // with 1/1200 s steps that is about 0.29 s, longer than the 0.25 s starting lifetime.
        if (frame == 250) ps->Stop();
        // An emitEvery of 0 means no bursts by hand; testing it first also keeps it out of the
        // modulo.
        if (c.emitEvery && frame < 250 && frame % c.emitEvery == 0) ps->Emit(2);
        Frames(1, c.frameTimes[static_cast<std::size_t>(frame) % c.frameTimes.size()]);
        counts[watched].push_back(ps->particleCount());
        playing[watched].push_back(ps->IsPlaying());
        // Reading the particles now and then, not every frame: a read hands them over.
        if (frame % 50 != 49) continue;
        ages[watched].emplace_back();
        for (const engine::Particle& p : ps->particles()) ages[watched].back().push_back(p.age);
      }
      EXPECT_FALSE(ps->IsPlaying());
      engine::DestroyImmediate(ps->gameObject());
    }
    EXPECT_EQ(counts[0], counts[1]) << c.frameTimes.size() << " " << c.laterLifetime;
    EXPECT_EQ(playing[0], playing[1]) << c.frameTimes.size() << " " << c.laterLifetime;
    // Float vectors are compared exactly, so unwatched ages must come out equal, not merely close.
    EXPECT_EQ(ages[0], ages[1]) << c.frameTimes.size() << " " << c.laterLifetime;
  }
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
  ParticleSystem* ps = MakeSpray(false);
  ps->main.startSpeed = 0.0f;
  ps->main.gravityModifier = 1.0f;
  ps->Emit(1);
  Frames(12);
  // 9.81 * 0.1 s = 0.981 downward, starting from zero speed.
  EXPECT_NEAR(ps->particles()[0].velocity.y, -0.981f, 1e-4f);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
  ParticleSystem* parent = MakeSpray(false, "splash");
  GameObject* child = GameObject::Create("drops");
  child->transform()->SetParent(parent->transform());
  auto* childPs = child->AddComponent<ParticleSystem>();
  childPs->main.playOnAwake = false;
  parent->Play();
  EXPECT_TRUE(childPs->IsPlaying());
  // Stop(false) leaves children alone. The plain Stop after it has to reach the child even though
  // the parent has already stopped.
  parent->Stop(false);
  EXPECT_TRUE(childPs->isEmitting());
  parent->Stop();
  EXPECT_FALSE(childPs->isEmitting());
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndReactivatingPlaysOnAwakeAgain) {
  ParticleSystem* ps = MakeSpray();
  Frames(30);
  ps->gameObject()->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsPlaying());
  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->IsPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

}  // namespace
