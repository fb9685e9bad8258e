/*
 * Checks which promoted app a banner shows, which store page a tap opens and what is logged for
 * it. The helper builds a hidden banner with numbered entries; activating its holder makes the
 * choice, and OpenLink then acts on the same index. That index, openlink, links the sprite, the
 * URL and the expectations. When there is no valid entry, the banner must hide itself and later
 * calls must do nothing.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/NativeBanner.h"
#include "game/services/RecordingAnalytics.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::NativeBanner;
using E = game::RecordingAnalytics::Event;

class NativeBannerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    analytics = std::make_shared<game::RecordingAnalytics>();
    game::Analytics::SetLogger(analytics);
  }
  void TearDown() override {
    game::Analytics::SetLogger(nullptr);
    EngineTest::TearDown();
  }
  // A banner object, inactive until the test shows it, with `count` promoted apps.
  NativeBanner* Banner(int count, bool random, int openlink = 0) {
    holder = engine::GameObject::Create("Banner");
    // The holder is hidden before the banner is added, so the choice waits until the test
    // activates it with the list and settings in place.
    holder->SetActive(false);
    holder->AddComponent<engine::Image>();
    auto* b = holder->AddComponent<NativeBanner>();
    b->SettingRefrence();
    b->SelectionRamdon = random;
    b->openlink = openlink;
    // Entry i carries its number in title, sprite name and app id, so a sprite or URL tells which
    // entry was used: 1 gives banner1 and com.example.app1.
    for (int i = 0; i < count; ++i)
      b->myBanner.push_back({"App" + std::to_string(i),
                             {"banner" + std::to_string(i), nullptr},
                             "com.example.app" + std::to_string(i)});
    return b;
  }
  std::string Shown(NativeBanner* b) const { return b->_img->sprite.name; }

  std::shared_ptr<game::RecordingAnalytics> analytics;
  engine::GameObject* holder = nullptr;
};

TEST_F(NativeBannerTest, RandomChoiceShowsAnEntryAndATapOpensExactlyThatApp) {
  NativeBanner* b = Banner(3, true);
  std::set<int> seen;
  // With even odds, 40 draws miss one of the three entries about three times in ten million, so
  // the check for all three below is not flaky in practice.
  for (int i = 0; i < 40; ++i) {
    holder->SetActive(true);
    ASSERT_GE(b->openlink, 0);
    ASSERT_LT(b->openlink, 3);
    seen.insert(b->openlink);
    EXPECT_EQ(Shown(b), "banner" + std::to_string(b->openlink));
    b->OpenLink();
    EXPECT_EQ(engine::Application::lastOpenedURL(),
              "https://play.google.com/store/apps/details?id=com.example.app" +
                  std::to_string(b->openlink));
    // Hiding the holder makes the next activation a new showing with a new draw.
    holder->SetActive(false);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NativeBannerTest, DefaultChoiceShowsTheDesignersEntry) {
  NativeBanner* b = Banner(3, false, 2);
  holder->SetActive(true);
  // Without random choice the index must stay as set, here 2.
  EXPECT_EQ(b->openlink, 2);
  EXPECT_EQ(Shown(b), "banner2");
}

TEST_F(NativeBannerTest, TapOpensTheStoreOfThePlatformAndLogsTheKind) {
  struct Case {
    NativeBanner::Platform platform;
    NativeBanner::Adtype type;
    const char* url;
    const char* value;
  };
  const Case cases[] = {
      {NativeBanner::Platform::Android, NativeBanner::Adtype::Banner,
       "https://play.google.com/store/apps/details?id=com.example.app1", "BannerAd"},
      {NativeBanner::Platform::IOS, NativeBanner::Adtype::Icon,
       "https://apps.apple.com/app/idcom.example.app1", "IconAd"},
  };
  for (const Case& c : cases) {
    // The recorder is shared by both cases and the comparison below is exact, so the first tap's
    // event has to go.
    analytics->events.clear();
    // Each call builds a new object and points holder at it, so the activation below reaches this
    // case's banner.
    NativeBanner* b = Banner(2, false, 1);
    b->SelectPlatform = c.platform;
    b->_adType = c.type;
    holder->SetActive(true);
    b->OpenLink();
    EXPECT_EQ(engine::Application::lastOpenedURL(), c.url);
    EXPECT_EQ(analytics->events, (std::vector<E>{{"MainMenuEvents", "ButtonClicked", c.value}}));
  }
}

TEST_F(NativeBannerTest, NothingToPromoteHidesTheBannerAndIgnoresTaps) {
  struct Case {
    int count;
    bool random;
    int openlink;
  };
  // An empty list has nothing to show in either mode; with two entries only 0 and 1 are valid, so
  // 5 and -1 stand for an index past the end and before the start.
  for (const Case c :
       {Case{0, true, 0}, Case{0, false, 0}, Case{2, false, 5}, Case{2, false, -1}}) {
    NativeBanner* b = Banner(c.count, c.random, c.openlink);
    holder->SetActive(true);
    EXPECT_FALSE(holder->ActiveSelf());
    b->OpenLink();
    // Asking for the banner again must not bring it back, since there is still nothing to show.
    b->Showbanner();
    EXPECT_FALSE(holder->ActiveSelf());
    EXPECT_EQ(engine::Application::lastOpenedURL(), "");
    EXPECT_TRUE(analytics->events.empty());
  }
}

}  // namespace
