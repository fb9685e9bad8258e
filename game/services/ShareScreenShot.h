#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class RawImage;
class Text;
struct PixelRect;
struct Texture;
}  // namespace engine

namespace game {

// Lets the player boast about a finished race: captures the screen (a square crop
// shown as a preview, and the whole screen kept for sharing), writes the whole
// capture as a PNG into the cache folder and hands it with a message to the share
// sheet. The menu shares just a line with the game's store link.
class ShareScreenShot final : public engine::Behaviour {
  FLUME_COMPONENT(ShareScreenShot)
 public:
  static inline engine::Ref<ShareScreenShot> instance;
  static constexpr const char* kFileName = "shared img.png";

  engine::Ref<engine::RawImage> ssImage;
  engine::Ref<engine::Text> S_CurrentTime;
  engine::Ref<engine::Text> S_BestTime;
  engine::Ref<engine::GameObject> SSPanel;
  engine::Ref<engine::RawImage> TempRawImage;
  std::string filePath;
  std::shared_ptr<engine::Texture> TempTexture;
  std::shared_ptr<engine::Texture> TempTexture2;
  bool SSTaken = false;
  std::string linkShare = "https://flume-rider.example/store";
  // The race's result as the message and the log name it, handed over by the scene
  // that shares one; the menu's sharer has none and shares level 0 with no time.
  std::function<std::string()> finalTimeText;
  std::function<int()> levelNumber;

  // Captures after `tme` seconds (real time: the result screen runs with game time
  // stopped).
  void TakeScreenShot(float tme);
  void Share_screen_shot();
  void ShareGame_Simple();

  // The square crop of a W x H screen: side min(W, H), its left edge at
  // W / 3.5 - side / 3.5 kept inside the screen, its bottom at 0.
  static engine::PixelRect SquareCrop(int width, int height);
  // The message sent with the picture.
  static std::string ShareText(const std::string& finalTime, const std::string& storePage);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine TakeSS(float tm);
  engine::Routine TakeSSAndShare();
  // Writes the full capture to filePath now; false (logged) when there is none or the
  // write failed, so the share goes out without a picture rather than with an old one.
  bool WriteCapture();
};

}  // namespace game
