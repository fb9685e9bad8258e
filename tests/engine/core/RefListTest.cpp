/*
 * Checks that a walk over a WalkedList visits the entries it began with, even if the callback
 * edits the list. Each case makes its changes at the first entry, then compares the names visited
 * with those left in the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/RefList.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class RefListTest : public testsupport::EngineTest {};

TEST_F(RefListTest, AWalkGoesOverTheListAsItBeganWhateverTheWalkChanges) {
  // What each step does to the list while the walk is on it, and what the walk visits.
  struct Case {
    std::string name;
    bool removeLater, addNew, destroyLater;
    std::vector<std::string> visited, after;
  };
  const std::vector<Case> cases = {
      {"nothing", false, false, false, {"a", "b", "c"}, {"a", "b", "c"}},
      {"remove", true, false, false, {"a", "b", "c"}, {"a", "c"}},
      {"add", false, true, false, {"a", "b", "c"}, {"a", "b", "c", "d"}},
      {"both", true, true, false, {"a", "b", "c"}, {"a", "c", "d"}},
      {"destroyed", false, false, true, {"a", "c"}, {"a", "c"}},
  };
  for (const Case& c : cases) {
    StartOver();
    engine::WalkedList<GameObject> walked;
    std::vector<GameObject*> objects;
    for (const char* n : {"a", "b", "c", "d"}) objects.push_back(GameObject::Create(n));
    // Only a, b and c go in; d waits for the cases that add.
    for (int i = 0; i < 3; ++i) walked.list.emplace_back(objects[static_cast<std::size_t>(i)]);
    std::vector<std::string> visited;
    walked.Walk([&](GameObject& o) {
      visited.push_back(o.name());
      // Changing at "a" leaves b and c still ahead of the walk.
      if (o.name() != "a") return;
      if (c.removeLater) {
        // Called before each edit of the list made from within the walk.
        walked.Change();
        std::erase_if(walked.list, [&](const auto& r) { return r.get() == objects[1]; });
      }
      if (c.addNew) {
        walked.Change();
        walked.list.emplace_back(objects[3]);
      }
      // Unlike a removed entry, a destroyed object must not be visited: its reference has gone
      // null, which is also why the count below skips null ones.
      if (c.destroyLater) engine::Engine::Get().DestroyImmediate(objects[1]);
    });
    std::vector<std::string> after;
    for (const auto& r : walked.list)
      if (r) after.push_back(r->name());
    EXPECT_EQ(visited, c.visited) << c.name;
    EXPECT_EQ(after, c.after) << c.name;
  }
}

}  // namespace
