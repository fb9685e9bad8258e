/*
 * Checks that leaving or resuming the game leaves exactly one reminder due a day later, both on a
 * recording service and in the desktop schedule file. Each test sets a fake clock, sends a pause
 * or resume message to the engine, and then reads what the installed service holds. The later
 * tests go through notifications.json: a new schedule loads it when constructed, and broken or
 * wrongly typed content must cost no more than the entries concerned. The service is static, so
 * the fixture installs a recorder for each test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "game/services/LOcalNotification.h"
#include "game/services/NotificationSchedule.h"
#include "game/services/NotificationService.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::DateTime;
using game::LOcalNotification;

class LOcalNotificationTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    service = std::make_shared<game::RecordingNotifications>();
    game::Notifications::SetService(service);
    // This first component becomes the static instance that the duplicate test compares against.
    reminder = engine::GameObject::Create("Reminder")->AddComponent<LOcalNotification>();
    reminder->title = "Come back";
    reminder->content = "The flumes are open";
  }
  void TearDown() override {
    game::Notifications::SetService(nullptr);
    EngineTest::TearDown();
  }
  // The clock is set before the message goes out, because the due time is counted from the moment
  // of the pause: 20:00 on the 24th gives 20:00 on the 25th.
  void At(const DateTime& now, bool paused) {
    DateTime::SetNowForTests(&now);
    engine_->SendApplicationPause(paused);
  }

  std::shared_ptr<game::RecordingNotifications> service;
  LOcalNotification* reminder = nullptr;
};

TEST_F(LOcalNotificationTest, LeavingAtEightSchedulesEightTheNextDayOnTheChannel) {
  At(DateTime::FromParts(2026, 12, 24, 20, 0, 0), true);
  // The order matters: the old reminder is cancelled before the new one is sent, and the channel
  // is registered before a notification names it.
  const std::vector<std::string> calls = {"CancelAll", "RegisterChannel channel_id",
                                          "Send channel_id"};
  EXPECT_EQ(service->calls, calls);
  ASSERT_EQ(service->channels.size(), 1u);
  EXPECT_EQ(service->channels[0], (game::NotificationChannel{"channel_id", "Default Channel",
                                                             game::NotificationImportance::High,
                                                             "Generic notifications"}));
  ASSERT_EQ(service->scheduled.size(), 1u);
  const game::Notification& n = service->scheduled[0];
  EXPECT_EQ(n.fireTime.ToString(), "2026-12-25 20:00:00");
  // The repeat is one day in seconds, 86400, the same distance as from the pause to the first fire
  // time.
  EXPECT_EQ(n.repeatIntervalSeconds, 24 * 60 * 60);
  EXPECT_EQ(n.title, "Come back");
  EXPECT_EQ(n.text, "The flumes are open");
  EXPECT_EQ(n.smallIcon, "icon_0");
  EXPECT_EQ(n.largeIcon, "icon_1");
  EXPECT_EQ(n.channel, "channel_id");
}

TEST_F(LOcalNotificationTest, EveryPauseAndResumeMovesTheOneReminder) {
  struct Step {
    DateTime now;
    bool paused;
    const char* due;
  };
  // The second step is a resume and still moves the reminder, from 20:00 to 21:00 on the 25th. The
  // third crosses the end of the year, so day, month and year all have to roll over.
  const Step steps[] = {
      {DateTime::FromParts(2026, 12, 24, 20, 0, 0), true, "2026-12-25 20:00:00"},
      {DateTime::FromParts(2026, 12, 24, 21, 0, 0), false, "2026-12-25 21:00:00"},
      {DateTime::FromParts(2026, 12, 31, 23, 30, 0), true, "2027-01-01 23:30:00"},
  };
  for (const Step& s : steps) {
    At(s.now, s.paused);
    ASSERT_EQ(service->scheduled.size(), 1u);
    EXPECT_EQ(service->scheduled[0].fireTime.ToString(), s.due);
  }
  // Fifty messages from 08:00 to 08:49, pausing on even minutes and resuming on odd ones, must not
  // pile up reminders.
  for (int i = 0; i < 50; ++i) At(DateTime::FromParts(2026, 12, 24, 8, i, 0), i % 2 == 0);
  EXPECT_EQ(service->scheduled.size(), 1u);
}

TEST_F(LOcalNotificationTest, ASecondComponentRemovesItself) {
  engine::GameObject* later = engine::GameObject::Create("Later");
  later->AddComponent<LOcalNotification>();
  EXPECT_EQ(LOcalNotification::instanceNotification, reminder);
  // The whole object goes, not just the component, and it does so within AddComponent, as no frame
  // has run since.
  EXPECT_FALSE(engine::Ref<engine::GameObject>(later));
  At(DateTime::FromParts(2026, 12, 24, 20, 0, 0), true);
  EXPECT_EQ(service->scheduled.size(), 1u);
  // One pause makes three calls: cancel, register and send. A second live component answering the
  // same pause would add its own.
  EXPECT_EQ(service->calls.size(), 3u);
}

TEST_F(LOcalNotificationTest, DesktopScheduleFileHoldsOneReminderADayAhead) {
  auto schedule = std::make_shared<game::NotificationSchedule>();
  game::Notifications::SetService(schedule);
  // Three pauses an hour apart; only the last, at 20:00, may remain in the file.
  for (int hour : {18, 19, 20}) At(DateTime::FromParts(2026, 12, 24, hour, 0, 0), true);
  const auto text = engine::ReadFile(UserFile("notifications.json"));
  ASSERT_TRUE(text);
  const auto doc = nlohmann::json::parse(*text);
  ASSERT_EQ(doc["notifications"].size(), 1u);
  EXPECT_EQ(doc["notifications"][0]["fireTime"], "2026-12-25 20:00:00");
  // The file holds the interval as text, so 86400 seconds appear as 24:00:00.
  EXPECT_EQ(doc["notifications"][0]["repeatInterval"], "24:00:00");
  EXPECT_EQ(doc["notifications"][0]["channel"], "channel_id");
  EXPECT_EQ(doc["channels"].size(), 1u);
  // The next run starts from what the file holds.
  game::NotificationSchedule again;
  // Constructing the schedule is enough to load the file; nothing else is called on it first.
  ASSERT_EQ(again.Scheduled().size(), 1u);
  EXPECT_EQ(again.Scheduled()[0], schedule->Scheduled()[0]);
}

TEST_F(LOcalNotificationTest, ABrokenScheduleFileIsReplacedNotFatal) {
  ASSERT_TRUE(engine::WriteFileAtomic(UserFile("notifications.json"), "{ not json"));
  game::NotificationSchedule schedule;
  EXPECT_TRUE(schedule.Scheduled().empty());
  EXPECT_TRUE(LoggedError("notifications.json cannot be read"));
  // A fresh schedule starts from the same broken file, and the pause that follows must overwrite
  // it with valid JSON. The parse below would throw if it had not.
  game::Notifications::SetService(std::make_shared<game::NotificationSchedule>());
  At(DateTime::FromParts(2026, 12, 24, 20, 0, 0), true);
  const auto doc = nlohmann::json::parse(*engine::ReadFile(UserFile("notifications.json")));
  EXPECT_EQ(doc["notifications"].size(), 1u);
}

// A hand-edited file with values of the wrong type: each reads as missing, and the
// start goes on (a wrong type used to abort every windowed start).
TEST_F(LOcalNotificationTest, WronglyTypedValuesReadAsMissing) {
  struct Case {
    const char* entry;
    std::size_t kept;  // entries loaded: an entry needs a fire time
  };
  // The fire time decides: rows one and three have a readable one and are kept despite their other
  // bad fields, while the number 12 and the null in rows two and four drop the entry.
  const Case cases[] = {
      {R"({"title": 5, "fireTime": "2026-12-25 20:00:00", "channel": "channel_id"})", 1},
      {R"({"fireTime": 12, "title": "Come back"})", 0},
      {R"({"name": null, "text": [1], "repeatSeconds": "a day", "fireTime": "2026-12-25 20:00:00"})",
       1},
      {R"({"smallIcon": {}, "largeIcon": true, "fireTime": null})", 0},
  };
  for (const Case& c : cases) {
    // The channel entry is wrongly typed in every case too, so each load also has to get past
    // that.
    const std::string text =
        std::string(R"({"channels": [{"id": 7, "name": null}], "notifications": [)") + c.entry +
        "]}";
    ASSERT_TRUE(engine::WriteFileAtomic(UserFile("notifications.json"), text));
    game::NotificationSchedule schedule;
    EXPECT_EQ(schedule.Scheduled().size(), c.kept) << c.entry;
    if (c.kept == 1) {
      // Row one gives no interval and row three gives the text "a day"; both must end as 0.
      EXPECT_EQ(schedule.Scheduled()[0].repeatIntervalSeconds, 0) << c.entry;
    }
  }
  // Here the lists themselves have the wrong type, a number and a string where arrays belong, and
  // the result is an empty schedule.
  ASSERT_TRUE(engine::WriteFileAtomic(UserFile("notifications.json"),
                                      R"({"channels": 3, "notifications": "none"})"));
  game::NotificationSchedule schedule;
  EXPECT_TRUE(schedule.Scheduled().empty());
}

}  // namespace
