#pragma once

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {
class MenuNavigation;
}

namespace content {

// The game's store page: what RATE US opens and what a share links to.
inline constexpr const char* kGameStorePage = "https://flume-rider.example/store";

// The save-file manager with the run's economy asset. Every scene that reads
// progress holds one; the first survives scene loads and later copies remove
// themselves, so a race opened directly still loads and saves progress. With it
// comes the notice that progress could not be saved, shown over any scene.
void AddEconomyManager();
// Keyboard and controller focus over the scene's buttons, with its frame; in a
// race only while game time stands still.
game::MenuNavigation* AddMenuNavigation(bool onlyWhileGameTimeStops);
// The consent component for scenes without the consent question (the races).
void AddConsent();
// The analytics manager (a singleton of the same kind).
void AddAnalyticsManager();
// The ads orchestrator with the game's placements (a singleton of the same kind).
void AddAdsManager();
// The daily reminder (a singleton of the same kind): every scene holds one, so the
// reminder is set however the game was opened.
void AddLocalNotification();
// The exit prompt with its panel on a canvas of its own above everything (a singleton
// of the same kind). On the desktop only the main menu's back key opens it.
void AddAppExitScript();
// The analytics service's dependency check, started as the scene is built.
void AddDependencyCheck();
// The sharer of the game link (the menu's SHARE), on an object of its own.
void AddLinkSharer();
// A music track ("menu", "race") on a looping source of the music volume, played once
// it has been made on its own thread. In a race the Music setting switches it itself.
engine::AudioSource* AddMusic(const char* object, const char* track, float volume,
                              bool followMusicSetting, engine::GameObject* parent = nullptr);

}  // namespace content
