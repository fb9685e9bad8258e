#pragma once

#include <string>

namespace game {

// Every key the game keeps in the preference store, with the default its
// readers pass. Game code names keys only through these constants.
namespace PrefKeys {

// Highest unlocked level number of each set; level k is playable when k <= value.
inline constexpr char LevelsUnlocked[] = "LevelsUnlocked";
inline constexpr char ChallangeUnlocked[] = "ChallangeUnlocked";
inline constexpr char MultiplayerUnlocked[] = "MultiplayerUnlocked";
// 1-based level number of the next race.
inline constexpr char CurrentLevel[] = "CurrentLevel";
// Present only while a one-race trial runs: the level number, or the 0-based
// character or vehicle index.
inline constexpr char TrialLevel[] = "TrialLevel";
inline constexpr char TrialCharacter[] = "TrialCharacter";
inline constexpr char TrialVehicle[] = "TrialVehicle";
// 1 once the save file was created.
inline constexpr char loadfirsttime[] = "loadfirsttime";
// Settings: quality level 0..2, music "True"/"False", vertical axis 1 or -1.
inline constexpr char Graphics[] = "Graphics";
inline constexpr char Music[] = "Music";
inline constexpr char YAxisInvertMultiplier[] = "YAxisInvertMultiplier";
// The best run's ghost rides along in races: 1 on, 0 off.
inline constexpr char Ghost[] = "Ghost";
// Consent: the dialog was answered; the answer; skip start-up work once.
inline constexpr char showConsent[] = "showConsent";
inline constexpr char setConsent[] = "setConsent";
inline constexpr char Coming_From_OtherScene[] = "Coming_From_OtherScene";
// Daily reward: opened by itself once; last claim moment; cycle day; claims in the cycle.
inline constexpr char FirstDailyReward[] = "FirstDailyReward";
inline constexpr char M_time[] = "M_time";
inline constexpr char M_Day[] = "M_Day";
inline constexpr char kachifir[] = "kachifir";
// The day counter as it stood at the last claim, and the claim moment it belongs to:
// the offered day is worked out from these, so reopening the panel never moves it twice.
inline constexpr char M_DayAtClaim[] = "M_DayAtClaim";
inline constexpr char M_DayAtClaimFor[] = "M_DayAtClaimFor";
// Desktop settings: music and sound volumes 0..100, full screen 0/1, the keys of each
// action under "Keys" + the action's name ("KeysTHROTTLE" = "W,UpArrow").
inline constexpr char MusicVolume[] = "MusicVolume";
inline constexpr char SoundVolume[] = "SoundVolume";
inline constexpr char FullScreen[] = "FullScreen";
inline constexpr char KeysPrefix[] = "Keys";
// The window as the player last left it: position, size, full screen.
inline constexpr char WindowX[] = "WindowX";
inline constexpr char WindowY[] = "WindowY";
inline constexpr char WindowWidth[] = "WindowWidth";
inline constexpr char WindowHeight[] = "WindowHeight";

}  // namespace PrefKeys

// Defaults that readers pass when a key is missing.
namespace PrefDefaults {

inline constexpr int LevelsUnlocked = 1;
inline constexpr int ChallangeUnlocked = 1;
inline constexpr int MultiplayerUnlocked = 1;
inline constexpr int CurrentLevel = 1;
inline constexpr int TrialLevel = 0;
inline constexpr int TrialCharacter = 0;
inline constexpr int TrialVehicle = 0;
inline constexpr int GraphicsOnDiscard = 1;
inline constexpr char Music[] = "True";
inline constexpr int YAxisInvertMultiplier = 1;
inline constexpr int Ghost = 1;
inline constexpr int MusicVolume = 100;
inline constexpr int SoundVolume = 100;
inline constexpr int FullScreen = 0;
inline constexpr int showConsent = 0;
inline constexpr int setConsent = 0;
inline constexpr int Coming_From_OtherScene = 0;
inline constexpr int FirstDailyReward = 0;
inline constexpr int M_Day = 1;
inline constexpr int kachifir = 0;

// Menu start: 1 on devices with more than 2048 MB of memory, else 0.
int GraphicsAtMenuStart();
// 12 June 2019 18:32:00 in the platform's date-and-time text: "never claimed".
std::string M_time();

}  // namespace PrefDefaults

// A one-race trial is running: one of the trial keys is present.
bool IsTrialRace();
// Removes every trial key, whichever kind of trial set it.
void DeleteTrialKeys();
// The Music setting ("True" or "False" in any letter case; on unless it reads false).
bool MusicOn();

}  // namespace game
