/*
 * Reads, stores and applies the volumes, and keeps the full-screen flag in the preference store.
 * Volumes are clamped on reading, on storing and on applying, so neither an odd stored value nor a
 * caller's number reaches the audio system out of range. Storing does not apply: a change needs
 * both calls to be kept and heard.
 */
#include "game/menus/DesktopSettings.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/progress/KeyBindings.h"
#include "game/progress/PrefKeys.h"

namespace game::DesktopSettings {

namespace {

int ReadVolume(const char* key, int fallback) {
  const int stored = engine::Prefs::GetInt(key, fallback);
  const int volume = std::clamp(stored, 0, kVolumeMax);
  // Only the returned value is corrected; the stored one stays, so each read logs again.
  if (volume != stored)
    engine::LogWarning(std::string("Settings: stored ") + key + " " + std::to_string(stored) +
                       " is outside 0..100; using " + std::to_string(volume));
  return volume;
}

}  // namespace

int StoredMusicVolume() { return ReadVolume(PrefKeys::MusicVolume, PrefDefaults::MusicVolume); }
int StoredSoundVolume() { return ReadVolume(PrefKeys::SoundVolume, PrefDefaults::SoundVolume); }

void StoreVolumes(int music, int sound) {
  engine::Prefs::SetInt(PrefKeys::MusicVolume, std::clamp(music, 0, kVolumeMax));
  engine::Prefs::SetInt(PrefKeys::SoundVolume, std::clamp(sound, 0, kVolumeMax));
}

void ApplyVolumes(int music, int sound) {
  auto& audio = engine::Engine::Get().GetSystem<engine::AudioSystem>();
  auto fraction = [](int v) {
    // The cast comes first so that the division is not integral: 50 gives 0.5, not 0.
    return static_cast<float>(std::clamp(v, 0, kVolumeMax)) / kVolumeMax;
  };
  audio.SetGroupVolume(engine::AudioGroup::Music, fraction(music));
  audio.SetGroupVolume(engine::AudioGroup::Sound, fraction(sound));
}

bool StoredFullScreen() {
  // Any stored number other than 1 counts as not full screen.
  return engine::Prefs::GetInt(PrefKeys::FullScreen, PrefDefaults::FullScreen) == 1;
}

void StoreFullScreen(bool on) { engine::Prefs::SetInt(PrefKeys::FullScreen, on ? 1 : 0); }

void ApplyStored() {
  ApplyVolumes(StoredMusicVolume(), StoredSoundVolume());
  KeyBindings::ApplyStored();
}

}  // namespace game::DesktopSettings
