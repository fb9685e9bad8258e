#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class TrackSegment;

// Assembles a level's course from segment templates named by its track order
// (comma-separated 1-based template numbers: start, middles, end), lays the
// background strip and keeps one checkpoint and one fuel tank mid-course.
class TrackGenerator final : public engine::Behaviour {
  FLUME_COMPONENT(TrackGenerator)
 public:
  using Templates = std::vector<engine::Ref<engine::GameObject>>;

  int segmentsbeforeEachCheckpoint = 1;
  std::vector<std::string> predefinedTrackOrders;
  std::vector<std::string> predefinedBonusTrackOrders;
  Templates backgroundSegments;
  Templates startSegments;
  Templates trackSegments;
  Templates trackSegmentsBonus;
  Templates endSegments;
  int numberOfSegments = 10;
  std::vector<engine::Ref<engine::GameObject>> trackContainers;
  engine::Ref<TrackSegment> currentStartSegment;
  engine::Ref<TrackSegment> currentEndSegment;
  std::vector<engine::Ref<engine::GameObject>> generatedTrackObjects;
  std::vector<engine::Ref<engine::GameObject>> generatedbonusTrackObjects;
  int LevelPredefined = 0;
  int BonusLevelPredefined = 0;

  // Builds the course of an ordinary level. Returns false (with one log line
  // naming the level and the entry) when the order is faulty; nothing is built then.
  bool GenerateTrackPredefinedAtRuntime(int levelNumber);
  bool GenerateBonusTrackPredefinedAtRuntime(int LevelNo);
  void CheckIfHasCheckPoint();
  void CheckIfHasFuelTank();
  void ResetGeneratedTrackSegments();

  // Design-time commands ("Generate Track", "Generate Track Predefined",
  // "Generate Bonus Track Predefined"), offered by `flume tool`.
  void GenerateTrack();
  void GenerateTrackPredefined();
  void GenerateBonusTrackPredefined();

  // Splits an order at commas and reads each entry as a signed 16-bit number.
  // Returns false with the offending entry's position (1-based) and text.
  static bool ParseOrder(const std::string& order, std::vector<int>& entries, int& badPosition,
                         std::string& badText);

 private:
  // One course as templates: first, middles and last (each may be missing).
  struct Plan {
    const engine::GameObject* first = nullptr;
    std::vector<const engine::GameObject*> middles;
    const engine::GameObject* last = nullptr;
  };
  struct PlaceOptions {
    engine::Transform* root = nullptr;  // parent of every segment; null: the anchor
    std::vector<engine::Ref<engine::GameObject>>* list = nullptr;
    bool cadence = true;
    bool setCurrent = true;
    bool background = true;
  };

  bool BuildFromOrder(const std::string& what, int number, const std::vector<std::string>& orders,
                      const Templates& middles, std::vector<engine::Ref<engine::GameObject>>& list,
                      bool passes);
  bool ValidateEntries(const std::string& what, int number, const std::vector<int>& entries,
                       const Templates& middles) const;
  void PlaceCourse(engine::GameObject& anchor, const Plan& plan, const PlaceOptions& options);
  engine::GameObject* PlaceSegment(const engine::GameObject& tmpl, engine::Vec3& p,
                                   const engine::Quat& r, const engine::Vec3& f, int count,
                                   TrackSegment* prev, engine::Transform* parent);
  void LayBackground(engine::GameObject& anchor, TrackSegment* start, TrackSegment* last);
  void SwitchOnlyMiddle(engine::Ref<engine::GameObject> TrackSegment::*part, const char* what);
  engine::GameObject* MakeRoot(const std::string& name);
  const engine::GameObject* RandomOf(const Templates& list) const;

 public:
  // The start segment's level-number sign of the course built last, for the HUD.
  engine::Ref<engine::Text> levelNumberText;
};

}  // namespace game
