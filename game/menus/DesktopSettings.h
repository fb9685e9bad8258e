#pragma once

namespace game {

// The desktop's own settings beside the three of the settings panel: the music and
// sound volumes and the key bindings. Read from the preference store and applied
// at start (before any scene) and whenever the player saves them.
namespace DesktopSettings {

inline constexpr int kVolumeMax = 100;

// A stored volume, clamped to 0..100 (a stored value outside is logged).
int StoredMusicVolume();
int StoredSoundVolume();
void StoreVolumes(int music, int sound);
// Sets the music and sound groups of the audio system to volume / 100.
void ApplyVolumes(int music, int sound);
// "FullScreen" as the player last left the window.
bool StoredFullScreen();
void StoreFullScreen(bool on);
// Volumes and key bindings as stored.
void ApplyStored();

}  // namespace DesktopSettings

}  // namespace game
