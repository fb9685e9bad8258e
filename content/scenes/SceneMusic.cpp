#include "content/audio/MusicTracks.h"
#include "content/scenes/SceneParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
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
  // Start making the track now, on its thread, so it is ready by the time the
  // object shows (the menu's stays hidden behind the splash for a while).
  if (engine::Engine::Get().GetSystem<engine::AudioSystem>().backend().Audible())
    MusicTracks::Request(track);
  auto* music = holder->AddComponent<game::BackgroundMusic>();
  music->track = track;
  music->followMusicSetting = followMusicSetting;
  return source;
}

}  // namespace content
