/*
 * Builds a course by chaining clones of segment templates, chosen by comma-separated numbers or at
 * random. The runtime entry points share BuildFromOrder, which parses and checks the whole order
 * before it creates an object; the design-time commands fill a Plan themselves. Either way
 * PlaceCourse walks the Plan, and PlaceSegment moves a shared position forward from one segment to
 * the next. The list of generated objects keeps course order, which SwitchOnlyMiddle needs to find
 * the middle, and ResetGeneratedTrackSegments later replaces entries in their own slots.
 */
#include "game/track/TrackGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/track/TrackSegment.h"

namespace game {

using engine::GameObject;
using engine::Quat;
using engine::Ref;
using engine::Transform;
using engine::Vec3;

namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Empty parts are kept: "1,,3" gives three parts, and an empty text gives one empty part, so
// front() on the result is valid.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    // Without a further comma, npos - start is at least as long as the rest, and substr clamps it
    // to the end of the text.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

float RandomIn(const engine::Vec2& range) { return engine::Random::Range(range.x, range.y); }

TrackSegment* SegmentOf(const GameObject* obj) {
  return obj ? obj->GetComponent<TrackSegment>() : nullptr;
}

}  // namespace

// On failure, entries still holds the numbers read before the bad one. "1,x,3" reports position 2
// with the text "x", untrimmed.
bool TrackGenerator::ParseOrder(const std::string& order, std::vector<int>& entries,
                                int& badPosition, std::string& badText) {
  entries.clear();
  const auto parts = Split(order);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string t = Trim(parts[i]);
    int value = 0;
    const char* end = t.data() + t.size();
    // from_chars stops at the first character it cannot use, so "12a" reads as 12 and is caught by
    // ptr != end. It accepts no leading plus sign either.
    auto [ptr, ec] = std::from_chars(t.data(), end, value);
    if (t.empty() || ec != std::errc() || ptr != end || value < -32768 || value > 32767) {
      badPosition = static_cast<int>(i) + 1;
      badText = parts[i];
      return false;
    }
    entries.push_back(value);
  }
  return true;
}

bool TrackGenerator::GenerateTrackPredefinedAtRuntime(int levelNumber) {
  return BuildFromOrder("level", levelNumber, predefinedTrackOrders, trackSegments,
                        generatedTrackObjects, true);
}

// The passes stay off for a bonus layout: they work on generatedTrackObjects, which holds the
// ordinary course, not on the bonus list.
bool TrackGenerator::GenerateBonusTrackPredefinedAtRuntime(int LevelNo) {
  return BuildFromOrder("bonus layout", LevelNo, predefinedBonusTrackOrders, trackSegmentsBonus,
                        generatedbonusTrackObjects, false);
}

bool TrackGenerator::BuildFromOrder(const std::string& what, int number,
                                    const std::vector<std::string>& orders,
                                    const Templates& middles, std::vector<Ref<GameObject>>& list,
                                    bool passes) {
  if (number < 1 || number > static_cast<int>(orders.size())) {
    engine::LogError("Track order: " + what + " " + std::to_string(number) +
                     " has no track order (" + std::to_string(orders.size()) + " orders)");
    return false;
  }
  const std::string& order = orders[static_cast<std::size_t>(number - 1)];
  // An order that begins with a comma (or is empty) builds nothing.
  if (Trim(Split(order).front()).empty()) {
    engine::LogError("Track order: " + what + " " + std::to_string(number) +
                     " is empty or begins with a comma: \"" + order + "\"; nothing built");
    return false;
  }
  std::vector<int> entries;
  int badPos = 0;
  std::string badText;
  if (!ParseOrder(order, entries, badPos, badText)) {
    engine::LogError("Track order: " + what + " " + std::to_string(number) + ", entry " +
                     std::to_string(badPos) + " \"" + badText + "\" is not a whole number");
    return false;
  }
  // This comes before the list is cleared and the root is made, so a faulty order leaves the
  // previous course and its list untouched. It also allows the template lookups below to index
  // without a check.
  if (!ValidateEntries(what, number, entries, middles)) return false;

  list.clear();
  GameObject* root = MakeRoot("Track - " + std::to_string(number));
  for (const Ref<GameObject>& anchorRef : trackContainers) {
    GameObject* anchor = anchorRef.get();
    if (!anchor) continue;
    Plan plan;
    // The first entry belongs to the start and the last to the end, even when that template list
    // is empty and the entry goes unused. "2,5,7,1" gives start 2, middles 5 and 7, and end 1; a
    // single entry "3" gives start 3 and end 3 with no middles.
    if (!startSegments.empty()) plan.first = startSegments[entries.front() - 1].get();
    for (std::size_t i = 1; i + 1 < entries.size(); ++i)
      plan.middles.push_back(middles[static_cast<std::size_t>(entries[i] - 1)].get());
    if (!endSegments.empty()) plan.last = endSegments[entries.back() - 1].get();
    PlaceCourse(*anchor, plan, {root->transform(), &list, true, true, true});
    if (passes) {
      CheckIfHasCheckPoint();
      CheckIfHasFuelTank();
    }
  }
  return true;
}

bool TrackGenerator::ValidateEntries(const std::string& what, int number,
                                     const std::vector<int>& entries,
                                     const Templates& middles) const {
  auto fail = [&](std::size_t pos, const char* list, std::size_t size) {
    engine::LogError("Track order: " + what + " " + std::to_string(number) + ", entry " +
                     std::to_string(pos + 1) + " (" + std::to_string(entries[pos]) +
                     ") is outside " + list + " (1.." + std::to_string(size) + ")");
    return false;
  };
  auto inside = [](int e, const Templates& list) {
    // A number within range still fails when its template reference is unset, because the builder
    // dereferences the template.
    return e >= 1 && e <= static_cast<int>(list.size()) && list[static_cast<std::size_t>(e - 1)];
  };
  // An empty start or end list turns this check off, in step with BuildFromOrder, which then
  // leaves that end out of the plan.
  if (!startSegments.empty() && !inside(entries.front(), startSegments))
    return fail(0, "startSegments", startSegments.size());
  for (std::size_t i = 1; i + 1 < entries.size(); ++i)
    if (!inside(entries[i], middles)) return fail(i, "the middle segments", middles.size());
  if (!endSegments.empty() && !inside(entries.back(), endSegments))
    return fail(entries.size() - 1, "endSegments", endSegments.size());
  return true;
}

GameObject* TrackGenerator::MakeRoot(const std::string& name) {
  GameObject* root = engine::Engine::Get().CreateObject(name);
  root->transform()->SetParent(transform(), true);
  return root;
}

// Clones a template at p, then moves p to where the next segment begins. The height offset comes
// from the previous segment's range, the gap from this segment's own. The offset is applied before
// the end point is read, so it carries on down the course: from p = (0, 0, 0) with forward +Z, a
// height of 5, an end point 40 ahead at the segment's own height and a gap of 10 make the next p
// (0, 5, 50).
GameObject* TrackGenerator::PlaceSegment(const GameObject& tmpl, Vec3& p, const Quat& r,
                                         const Vec3& f, int count, TrackSegment* prev,
                                         Transform* parent) {
  GameObject* seg = engine::Instantiate(&tmpl, p, r);
  seg->SetName(std::to_string(count) + " - " + tmpl.name());
  if (parent) seg->transform()->SetParent(parent, true);
  if (prev) seg->transform()->Translate(Vec3(0.0f, RandomIn(prev->nextSegmentHeightMinMax), 0.0f));
  TrackSegment* ts = SegmentOf(seg);
  if (ts && ts->segmentEndPoint) {
    p = ts->segmentEndPoint->position() + f * RandomIn(ts->nextSegmentDistanceMinMax);
  } else {
    engine::LogError("Track segment '" + tmpl.name() + "' has no segmentEndPoint");
  }
  return seg;
}

// Every segment takes the anchor's rotation, and gaps are added along its forward direction; p is
// the only position handed from one segment to the next.
void TrackGenerator::PlaceCourse(GameObject& anchor, const Plan& plan, const PlaceOptions& opt) {
  Vec3 p = anchor.transform()->position();
  const Quat r = anchor.transform()->rotation();
  const Vec3 f = anchor.transform()->forward();
  Transform* parent = opt.root ? opt.root : anchor.transform();
  TrackSegment* prev = nullptr;
  TrackSegment* start = nullptr;
  TrackSegment* last = nullptr;
  int count = 0;
  int c = 0;
  auto record = [&](GameObject* seg) {
    if (opt.list) opt.list->push_back(seg);
    // After the final segment, last tells LayBackground how far the course reaches; it is null if
    // that segment has no TrackSegment.
    last = SegmentOf(seg);
  };

  if (plan.first) {
    GameObject* seg = PlaceSegment(*plan.first, p, r, f, ++count, nullptr, parent);
    record(seg);
    start = SegmentOf(seg);
    // With several anchors, each course that has a start segment overwrites these, so the last
    // such one stays current.
    if (opt.setCurrent && start) {
      levelNumberText = start->startSegLevelNumberTextRef;
      currentStartSegment = start;
    }
    prev = start;
  }
  for (const GameObject* tmpl : plan.middles) {
    GameObject* seg = PlaceSegment(*tmpl, p, r, f, ++count, prev, parent);
    record(seg);
    TrackSegment* ts = SegmentOf(seg);
    if (opt.cadence && ts) {
      // c counts middles since the last checkpoint. At 3 it runs 0, 1, 2, so the third and sixth
      // middles get one; at 1 each middle does. At 0 or below there is no match, as c + 1 starts
      // at 1 and grows. Middles without a TrackSegment are not counted.
      if (c + 1 == segmentsbeforeEachCheckpoint) {
        if (ts->checkPointObject) ts->checkPointObject->SetActive(true);
        // Where the checkpoint pass runs afterwards, it switches checkPointObject alone; this flag
        // and the coins stay as set here.
        ts->isCheckpointEnabled = true;
        if (ts->coinsContainer) ts->coinsContainer->SetActive(true);
        c = 0;
      } else {
        ++c;
      }
    }
    // If this is null, the next segment is placed without a height offset.
    prev = ts;
  }
  if (plan.last) {
    GameObject* seg = PlaceSegment(*plan.last, p, r, f, ++count, prev, parent);
    record(seg);
    if (opt.setCurrent) currentEndSegment = SegmentOf(seg);
  }
  if (opt.background) LayBackground(anchor, start, last);
}

// The start segment supplies the height of the strip and the last one its length. Without a last
// segment or background templates there is silently no strip.
void TrackGenerator::LayBackground(GameObject& anchor, TrackSegment* start, TrackSegment* last) {
  if (backgroundSegments.empty() || !last) return;
  TrackSegment* first = SegmentOf(backgroundSegments.front().get());
  if (!first || first->segmentLength <= 0.0f) {
    engine::LogError(
        "Background strip: the first background template needs a segmentLength above 0");
    return;
  }
  if (!start || !start->startSegmentBGHeightReference) {
    engine::LogError(
        "Background strip: needs a start segment with a startSegmentBGHeightReference; none laid");
    return;
  }
  // The first template's length stands for the whole strip although pieces are drawn at random, so
  // the piece count fits best when the templates are equally long.
  const float L = first->segmentLength;
  const Vec3 a = anchor.transform()->position();
  const Vec3 f = anchor.transform()->forward();
  const Quat r = anchor.transform()->rotation();
  // The strip is measured along the course direction. (Measured along world X
  // alone it would stay two pieces long on our courses, which run along +Z
  // because the vehicle cannot move along X.) A hair of tolerance keeps float
  // drift along the chain from adding a piece to an exact fit.
  const float along = glm::dot(last->transform()->position() - a, f);
  // With L = 100 and along = 250, n is 3 and the loop runs five times. If the pieces join without
  // gaps they start at -100, 0, 100, 200 and 300, which covers the course with a margin at both
  // ends. At exactly 200, n is 2.
  const int n = static_cast<int>(std::ceil(along / L - 1e-4f));
  GameObject* bgs = engine::Engine::Get().CreateObject("BGs");
  bgs->transform()->SetParent(transform(), true);
  Vec3 q = Vec3(a.x, start->startSegmentBGHeightReference->position().y, a.z) - f * L;
  TrackSegment* prev = nullptr;
  for (int k = 1; k <= n + 2; ++k) {
    const GameObject* tmpl = RandomOf(backgroundSegments);
    // An unset template makes the strip one piece shorter but leaves no hole, because q has not
    // moved.
    if (!tmpl) continue;
    GameObject* piece = PlaceSegment(*tmpl, q, r, f, k, prev, bgs->transform());
    prev = SegmentOf(piece);
  }
}

const GameObject* TrackGenerator::RandomOf(const Templates& list) const {
  if (list.empty()) return nullptr;
  return engine::Random::Entry(list).get();
}

// The member pointer picks which part of a segment is switched, so one routine serves both
// checkpoints and fuel tanks. That part is first switched off along the whole list, then on again
// in the middle segment.
void TrackGenerator::SwitchOnlyMiddle(Ref<GameObject> TrackSegment::*part, const char* what) {
  engine::Log("these are the no of tracks : " + std::to_string(generatedTrackObjects.size()));
  for (const Ref<GameObject>& obj : generatedTrackObjects) {
    TrackSegment* ts = SegmentOf(obj.get());
    if (ts && (ts->*part)) (ts->*part)->SetActive(false);
  }
  // Seven objects give ceil(2.5) = 3, the middle of indices 0 to 6; six give 2. A single object
  // gives 0, and an empty list gives -1, which the range test below turns away.
  const int i =
      static_cast<int>(std::ceil((static_cast<float>(generatedTrackObjects.size()) - 2.0f) * 0.5f));
  engine::Log("is per check point banega : " + std::to_string(i));
  if (i < 0 || i >= static_cast<int>(generatedTrackObjects.size())) return;
  TrackSegment* ts = SegmentOf(generatedTrackObjects[static_cast<std::size_t>(i)].get());
  if (ts && (ts->*part)) {
    (ts->*part)->SetActive(true);
  } else {
    engine::LogError(std::string("Track: the middle segment (index ") + std::to_string(i) +
                     ") has no " + what);
  }
}

void TrackGenerator::CheckIfHasCheckPoint() {
  SwitchOnlyMiddle(&TrackSegment::checkPointObject, "checkpoint object");
}

void TrackGenerator::CheckIfHasFuelTank() {
  SwitchOnlyMiddle(&TrackSegment::FuelContainer, "fuel container");
}

// Replaces each segment marked resetOnCheckpoint with a fresh clone of its template, in the same
// place. segmentID is a 1-based index into trackSegments; an ID outside it leaves the old segment
// standing.
void TrackGenerator::ResetGeneratedTrackSegments() {
  for (int i = static_cast<int>(generatedTrackObjects.size()) - 1; i >= 0; --i) {
    GameObject* old = generatedTrackObjects[static_cast<std::size_t>(i)].get();
    TrackSegment* ts = SegmentOf(old);
    if (!ts || !ts->resetOnCheckpoint) continue;
    if (ts->segmentID < 1 || ts->segmentID > static_cast<int>(trackSegments.size())) {
      engine::LogError("Track reset: '" + old->name() + "' has segmentID " +
                       std::to_string(ts->segmentID) + " outside trackSegments");
      continue;
    }
    // The clone takes over the old position and rotation with no new random offset, so the
    // segments after it still line up.
    GameObject* clone =
        engine::Instantiate(trackSegments[static_cast<std::size_t>(ts->segmentID - 1)].get(),
                            old->transform()->position(), old->transform()->rotation());
    clone->SetName(old->name());
    clone->transform()->SetParent(old->transform()->parent(), true);
    // The clone starts from the template's values, so a checkpoint enabled during the build has to
    // be carried over.
    if (ts->isCheckpointEnabled) {
      TrackSegment* cs = SegmentOf(clone);
      if (cs) {
        cs->isCheckpointEnabled = true;
        if (cs->checkPointObject) cs->checkPointObject->SetActive(true);
      }
    }
    // The old object goes last, once its name, parent and checkpoint flag have been read, and the
    // clone takes its slot so the list keeps course order.
    engine::Destroy(old);
    generatedTrackObjects[static_cast<std::size_t>(i)] = clone;
  }
}

// ---------------------------------------------------------------- design-time commands

void TrackGenerator::GenerateTrack() {
  for (const Ref<GameObject>& anchorRef : trackContainers) {
    if (!anchorRef) continue;
    Plan plan;
    if (!startSegments.empty()) plan.first = RandomOf(trackSegments);
    for (int i = 0; i < numberOfSegments; ++i) plan.middles.push_back(RandomOf(trackSegments));
    if (!endSegments.empty()) plan.last = RandomOf(trackSegments);
    // RandomOf returns null for an empty list or an unset entry, and PlaceCourse dereferences
    // middles without a test.
    plan.middles.erase(std::remove(plan.middles.begin(), plan.middles.end(), nullptr),
                       plan.middles.end());
    // Segments go directly under the anchor and are not recorded: the generated lists, the current
    // start and end, and the background stay as they were.
    PlaceCourse(*anchorRef, plan, {nullptr, nullptr, false, false, false});
  }
}

namespace {
// The design-time orders use middle entries as 0-based indices.
bool DesignOrder(const std::vector<std::string>& orders, int index, std::vector<int>& entries) {
  // index counts from 0, while the runtime builder counts from 1: LevelPredefined = 0 selects the
  // order that level 1 uses at runtime.
  if (index < 0 || index >= static_cast<int>(orders.size())) {
    engine::LogError("Track order " + std::to_string(index) + " does not exist");
    return false;
  }
  const std::string& order = orders[static_cast<std::size_t>(index)];
  // A blank first entry ends the command without a log line.
  if (Trim(Split(order).front()).empty()) return false;
  int badPos = 0;
  std::string badText;
  if (!TrackGenerator::ParseOrder(order, entries, badPos, badText)) {
    engine::LogError("Track order " + std::to_string(index) + ", entry " + std::to_string(badPos) +
                     " \"" + badText + "\" is not a whole number");
    return false;
  }
  return true;
}
}  // namespace

void TrackGenerator::GenerateTrackPredefined() {
  std::vector<int> entries;
  if (!DesignOrder(predefinedTrackOrders, LevelPredefined, entries)) return;
  generatedTrackObjects.clear();
  GameObject* root = MakeRoot("Track");
  for (const Ref<GameObject>& anchorRef : trackContainers) {
    if (!anchorRef) continue;
    Plan plan;
    if (!startSegments.empty()) plan.first = RandomOf(trackSegments);
    // For "1,4,6,2" this takes trackSegments[4] and [6], where the runtime builder would take [3]
    // and [5]. An entry outside the list is passed over and the rest of the course is still built.
    for (std::size_t i = 1; i + 1 < entries.size(); ++i) {
      const int e = entries[i];
      if (e < 0 || e >= static_cast<int>(trackSegments.size())) continue;
      plan.middles.push_back(trackSegments[static_cast<std::size_t>(e)].get());
    }
    if (!endSegments.empty()) plan.last = RandomOf(trackSegments);
    PlaceCourse(*anchorRef, plan, {root->transform(), &generatedTrackObjects, true, true, true});
    // This command runs the checkpoint pass but not the fuel pass.
    CheckIfHasCheckPoint();
  }
}

void TrackGenerator::GenerateBonusTrackPredefined() {
  std::vector<int> entries;
  if (!DesignOrder(predefinedBonusTrackOrders, BonusLevelPredefined, entries)) return;
  generatedbonusTrackObjects.clear();
  GameObject* root = MakeRoot("TrackBonus");
  for (const Ref<GameObject>& anchorRef : trackContainers) {
    if (!anchorRef) continue;
    Plan plan;
    if (!startSegments.empty()) plan.first = RandomOf(trackSegmentsBonus);
    for (std::size_t i = 1; i + 1 < entries.size(); ++i) {
      const int e = entries[i];
      if (e < 0 || e >= static_cast<int>(trackSegmentsBonus.size())) continue;
      plan.middles.push_back(trackSegmentsBonus[static_cast<std::size_t>(e)].get());
    }
    if (!endSegments.empty()) plan.last = RandomOf(trackSegmentsBonus);
    // Placed segments go to the bonus list, and neither pass follows.
    PlaceCourse(*anchorRef, plan,
                {root->transform(), &generatedbonusTrackObjects, true, true, true});
  }
}

}  // namespace game
