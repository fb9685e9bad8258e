#include "content/audio/MusicTracks.h"
#include "content/scenes/SceneParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/race_ui/BackgroundMusic.h"

namespace content {

engine::AudioSource* AddMusic(const char* object, const char* track, float volume,
                              bool followMusicSetting, engine::GameObject* parent) {
  if (!game::BackgroundMusic::request)
    game::BackgroundMusic::request = [](const std::string& name) {
      return MusicTracks::Request(name);
    };
  engine::GameObject* holder =
      engine::Engine::Get().CreateObject(object, parent ? parent->transform() : nullptr);
  auto* source = holder->AddComponent<engine::AudioSource>();
  source->group = engine::AudioGroup::Music;
  source->loop = true;
  source->volume = volume;
  auto* music = holder->AddComponent<game::BackgroundMusic>();
  music->track = track;
  music->followMusicSetting = followMusicSetting;
  return source;
}

}  // namespace content
