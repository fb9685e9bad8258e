#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "game/MenuChoice.h"

namespace engine {
class AudioClip;
class AudioSource;
class Animator;
class Button;
class Image;
class ScrollRect;
class Slider;
class Text;
class Tweener;
class TweenPosition;
}  // namespace engine

namespace game {

class GameEconomy;
struct GarageShelf;

// One stat bar of the vehicle selection: its caption and the bar whose fill shows the value.
struct VehicleStats {
  engine::Ref<engine::Text> stat_name;
  engine::Ref<engine::Image> stat_value;
};

// The currency of a pending garage purchase.
enum class BuyType { None = 0, SoftCurrency = 1, HardCurrency = 2 };

// The menu's screen changes, one row each of the table in MainMenuTransitions.cpp.
enum class ScreenChangeId {
  MMToCS,
  CSToMM,
  CSToVS,
  CSToLS,
  VSToCS,
  VSToModeSelection,
  VSToLS,
  ModeSelectionToVS,
  ModeSelectionToLS,
  ModeSelectionToLSChallangeMode,
  ModeSelectionToLSMultiplayerMode,
  LSToModeSelection,
  LSToVS,
  LSToCS,
  LSToMiS,
  MiSToLS,
  MSToVS,
  Count
};

// The normalized scroll position (0 left end, 1 right end) that puts a button whose
// centre is `buttonCentre` units into a row's content in the middle of its view.
float LevelRowScrollFor(float buttonCentre, float contentWidth, float viewWidth);

// The menu scene's controller: its screens and the changes between them, the
// status bar, modes and level selection, settings, and the garage. One class
// as the designers bind it, split into one source file per screen
// (MainMenuController.cpp, ...Transitions.cpp, ...StatusBar.cpp,
// ...LevelSelection.cpp, ...Settings.cpp, ...Garage*.cpp).
class MainMenuController final : public engine::Behaviour {
  FLUME_COMPONENT(MainMenuController)
 public:
  // Statics: they outlive the menu scene.
  static inline engine::Ref<MainMenuController> instance;
  // The race choice and the way back (game/MenuChoice.h, where the race reads them).
  static inline int& modeType = MenuChoice::modeType;
  static inline bool& LevelSelection = MenuChoice::levelSelection;
  static inline bool& PlayAnim = MenuChoice::playAnim;
  // Quality level or frame height given for this run from outside (the command
  // line): the settings leave them alone and only store the player's choice.
  static inline bool qualityFixedForRun = false;
  static inline bool frameHeightFixedForRun = false;

  // Panels Objects
  engine::Ref<engine::GameObject> MMPanel;
  engine::Ref<engine::GameObject> MainMenuObjects;
  engine::Ref<engine::GameObject> CSPanel;
  engine::Ref<engine::GameObject> CharacterSelectionContainer;
  engine::Ref<engine::GameObject> VSPanel;
  engine::Ref<engine::GameObject> itemsContainer;
  engine::Ref<engine::GameObject> ModesPanel;
  engine::Ref<engine::GameObject> LSPanel;
  engine::Ref<engine::GameObject> LSPanelChallangeMode;
  engine::Ref<engine::GameObject> LSPanelMultiPlayereMode;
  engine::Ref<engine::GameObject> MiSPanel;
  engine::Ref<engine::GameObject> MarketPanel;
  engine::Ref<engine::GameObject> settingsPanel;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> statusBar;
  engine::Ref<engine::GameObject> FadePanel;
  engine::Ref<engine::GameObject> videoNotAvailable;
  float fadePanelAnimationDelay = 0.5f;
  std::shared_ptr<engine::AudioClip> Button_Sound;
  // Played by the daily reward when coins rain down.
  std::shared_ptr<engine::AudioClip> ClapSound;
  // Store pages that RATE and MORE GAMES open.
  std::string gameStorePage;
  std::string makerStorePage;

  // Status Bar Objects
  engine::Ref<engine::Image> energybarFill;
  engine::Ref<engine::Text> energyRefillTimeLeftText;
  std::vector<engine::Ref<engine::Text>> softCurrencyText;
  std::vector<engine::Ref<engine::Text>> hardCurrencyText;

  // ModesPanel
  engine::Ref<engine::GameObject> chalangeModeLockImage;
  engine::Ref<engine::GameObject> multiplayerModeLockImage;
  engine::Ref<engine::Text> unlockModeText;
  engine::Ref<engine::GameObject> unlockModeWarning;

  // Level Selection Objects
  int LevelsUnlocked = 1;
  int LevelsUnlockedChallangeMode = 1;
  int LevelsUnlockedMultiplayereMode = 1;
  std::vector<engine::Ref<engine::Button>> levels;
  std::vector<engine::Ref<engine::Button>> levelsChallangeMode;
  std::vector<engine::Ref<engine::Button>> levelsMultiplayerMode;
  engine::Ref<engine::ScrollRect> LevelScrollBar;
  engine::Ref<engine::ScrollRect> LevelScrollBarForChallange;
  engine::Ref<engine::ScrollRect> LevelScrollBarForMultiplayer;
  float targetLevelsScrollerPosition = 0.0f;
  bool instantOnceSimple = false;
  bool instantOnceChallang = false;
  bool instantOnceMultiplayer = false;
  engine::Ref<engine::GameObject> TrialButton;
  engine::Ref<engine::GameObject> TrialButtonRef;
  std::vector<engine::Ref<engine::GameObject>> maps;
  int currentMap = 1;
  bool changingMap = false;
  engine::Ref<engine::GameObject> fadePanelMaps;
  engine::Ref<engine::GameObject> comingSoonMapsPanel;

  // Vehicle Selection Objects
  engine::Ref<engine::GameObject> model_vehicles;
  bool inVehicleSelection = false;
  int currentItemId = 1;
  std::vector<engine::Ref<engine::GameObject>> itemsObjects;
  std::vector<VehicleStats> vehiclestats;
  engine::Ref<engine::Text> Vehicle_CoinsToBuy;
  engine::Ref<engine::Text> Vehicle_GemsTOBuy;
  engine::Ref<engine::GameObject> BuyInfoPanel;
  engine::Ref<engine::GameObject> lockimage;
  engine::Ref<engine::GameObject> selectimage;
  engine::Ref<engine::GameObject> Vehicle_selected_button;
  std::vector<engine::Ref<engine::GameObject>> vehicle_Scroller_Icon;
  std::vector<engine::Ref<engine::GameObject>> VehicleScrollItems;
  engine::Ref<engine::GameObject> comingSoonItemsPanel;
  bool changingItem = false;
  int previousValue_Vehicle = 0;

  // Character Selection Objects
  int CharactercurrentItemId = 1;
  std::vector<engine::Ref<engine::GameObject>> characterobjects;
  std::vector<engine::Ref<engine::Animator>> CharacterAnimators;
  std::vector<std::shared_ptr<engine::AudioClip>> CharacterAudios;
  engine::Ref<engine::Text> Current_Character_name;
  // The browsed vehicle's name and its line, on the vehicle screen's card.
  engine::Ref<engine::Text> Current_Vehicle_name;
  engine::Ref<engine::Text> Current_Vehicle_line;
  engine::Ref<engine::Image> Current_Character_image;
  engine::Ref<engine::Text> Character_CoinsToBuy;
  engine::Ref<engine::Text> Character_GemsTOBuy;
  engine::Ref<engine::GameObject> character_BuyInfoPanel;
  engine::Ref<engine::GameObject> character_lockimage;
  engine::Ref<engine::GameObject> character_selectimage;
  engine::Ref<engine::GameObject> Character_selected_button;
  std::vector<engine::Ref<engine::GameObject>> characters_Scroller_Icon;
  int previousValue_Character = 0;

  // Buy Panel Objects
  // Strip icon backgrounds: equipped or browsed, plain, on a free trial.
  engine::Sprite SelectedItemImage;
  engine::Sprite NonSelectedItemImage;
  engine::Sprite TrialImage;
  BuyType buyType = BuyType::None;
  engine::Ref<engine::Text> buyConfirmationVehicle;
  engine::Ref<engine::Text> buyConfirmationCharacter;
  engine::Ref<engine::GameObject> Cantbuypanelcoins;
  engine::Ref<engine::GameObject> Cantbuypanelgems;

  // Settings Panel Objects
  std::vector<engine::Ref<engine::GameObject>> graphicsLevelButtons;
  int graphicsQuality = 0;
  engine::Ref<engine::AudioSource> musicAudioSource;
  engine::Ref<engine::AudioSource> GamaBgAudioSource;
  engine::Ref<engine::GameObject> musicToggle;
  bool music = true;
  engine::Ref<engine::GameObject> invertYAxisToggle;
  bool invertYAxis = false;
  // The best run's ghost rides along in races ("Ghost" in the store).
  engine::Ref<engine::GameObject> ghostToggle;
  bool ghost = true;
  // The desktop's settings (MainMenuDesktopSettings.cpp): volumes 0..100 heard at
  // once while the slider moves, full screen, and the CONTROLS screen.
  int musicVolume = 100;
  int soundVolume = 100;
  bool fullScreen = false;
  engine::Ref<engine::Slider> musicVolumeSlider;
  engine::Ref<engine::Slider> soundVolumeSlider;
  engine::Ref<engine::Text> musicVolumeText;
  engine::Ref<engine::Text> soundVolumeText;
  engine::Ref<engine::GameObject> fullScreenToggle;
  engine::Ref<engine::GameObject> controlsPanel;

  // ButtonSToAnimate
  engine::Ref<engine::GameObject> CharacterSelection;
  engine::Ref<engine::GameObject> VehicleSelection;
  engine::Ref<engine::GameObject> VehicleSpecs;
  engine::Ref<engine::GameObject> Mode1;
  engine::Ref<engine::GameObject> Mode2;
  engine::Ref<engine::GameObject> Mode3;
  float EaseInDelay = 0.0f;
  float EaseInDelayForButtons = 0.0f;
  float EaseOutDelay = 0.0f;

  // ItemsToHideAndDisable
  engine::Ref<engine::GameObject> insufficientDiamondsPanel;
  engine::Ref<engine::GameObject> insufficientEnergyPanel;
  engine::Ref<engine::GameObject> EnergyRefilledPanel;

  // MarketPanel
  std::vector<engine::Ref<engine::GameObject>> marketPanels;
  engine::Ref<engine::GameObject> marketTabs;
  std::vector<engine::Ref<engine::GameObject>> objectsToHide;

  // Lifecycle (MainMenuController.cpp).
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Main menu buttons (MainMenuController.cpp).
  void RateUsClicked();
  void ShareClicked();
  void MoreApps();
  void PrivacyPolicy();
  void CloseApplication();
  void PlayButtonSound();

  // Screen changes (MainMenuTransitions.cpp). Each starts its change unless one already runs.
  void PlayButton();
  void BackToMM();
  void CharacterSelection_To_Vehicleselection();
  void CharacterSelection_To_LevelSelection();
  void VehicleSelection_To_CharacetrSelection();
  void VehicleSelection_To_ModesSelection();
  void VehicleSelection_To_LevelSelection();
  void ModeSelection_To_Vehicleselection();
  void LevelSelection_To_Modeselection();
  void LevelSelection_To_Vehicleselection();
  void MainMenu_To_Vehicleselection();
  void SelectMissionButtonClicked();
  void SelectMissionBackButtonClicked();
  // Loads the race scene with that build index after the loading panel.
  void LoadLevel(int levelno);
  // True while a screen change or a race load runs; further presses are ignored.
  bool ChangingScreen() const { return changingScreen_; }
  // The back key: one screen back; on the main menu it calls onBackFromMainMenu.
  void Back();
  // What the back key does on the main menu (the exit prompt hooks in here).
  std::function<void()> onBackFromMainMenu;
  // Pop-ups over the screens (the daily reward, buy confirmations) that the back key
  // closes before it leaves a screen; the one added last is closed first.
  std::vector<engine::Ref<engine::GameObject>> closeOnBack;

  // Status bar and rewarded videos (MainMenuStatusBar.cpp).
  void LoadStatusBarData();
  void ClaimDailyReward2x();
  void GetFreeCoins();
  void GiveReward_AllCoins2x();
  // "MM:SS" until the next energy unit; empty while the bar is full.
  static std::string EnergyTimeText(int energyUnits, double secondsTowardsNext);

  // Modes and level selection (MainMenuLevelSelection.cpp).
  void SelectModeButton(int modenum);
  void StartMission_FromLevelSelection(int index);
  void LevelSelection_To_Char_Selection(int index);
  void StartMission();
  void NextMap();
  void PreviousMap();
  void Modelectionadcall();
  void LevelsInstantSimple();
  void LevelsInstantChallange();
  void LevelsInstantMultiplayer();
  static bool ModeOpen(int modenum, int levelsUnlocked, int challangeUnlocked);
  bool startLerpForLevelSelection() const { return lerp_[0]; }
  void startLerpForLevelSelection(bool on) { lerp_[0] = on; }
  bool startLerpForChallangeLevelSelection() const { return lerp_[1]; }
  void startLerpForChallangeLevelSelection(bool on) { lerp_[1] = on; }
  bool startLerpForMultiplayerLevelSelection() const { return lerp_[2]; }
  void startLerpForMultiplayerLevelSelection(bool on) { lerp_[2] = on; }

  // Settings (MainMenuSettings.cpp).
  void Settings();
  void ShowSettings();
  void SelectGraphicsSetting(int n);
  void ToggleMusicSetting();
  void ToggleMusicSetting(bool isOn);
  void ToggleInvertYAxisSetting();
  void ToggleInvertYAxisSetting(bool isOn);
  void ToggleGhostSetting();
  void ToggleGhostSetting(bool isOn);
  void SaveGhostSetting();
  void SaveSettings();
  void DiscardSettings();
  void SaveGraphicsSetting();
  void SaveMusicSetting();
  void SaveInvertYAxisSetting();
  void LoadSettings();
  void SetMusicVolume(float volume);
  void SetSoundVolume(float volume);
  void ToggleFullScreenSetting();
  void ToggleFullScreenSetting(bool isOn);
  void ShowControls();
  // The desktop's settings when the panel opens, saves and discards.
  void ShowDesktopSettings();
  void SaveDesktopSettings();
  void DiscardDesktopSettings();

  // Garage (MainMenuGarage*.cpp).
  void NextItem();
  void PreviousItem();
  void VehicleChange(int vehicleno);
  void characterchange(int characterno);
  void ShowBuyConfirmationVehicle(int bt);
  void ShowBuyConfirmationCharacter(int cbt);
  void VehicleBuyConfirmationOK();
  void CharacterbuyConfirmationOK();
  void VehicleBuyConfirmationCancel();
  void CharacterBuyConfirmationCancel();
  void BuyVehicleWithSoftCurrency();
  void BuyVehicleWithHardCurrency();
  void BuyCharacterWithSoftCurrency();
  void BuyCharacterWithHardCurrency();
  void CantBuyPanelCoinsOK();
  void CantBuyPanelGemsOK();
  void EquipVehicleItemButtonClicked();
  void equipCharacterItembuttonclicked();
  void OpenMarketPanel();
  void MarketPanelTabs(int currentActive);
  void MarketPanelClose();
  void BuyCoinsWithGems(int coinpackid);
  void BuyEnergyUsingHardCurrency();
  void SetItemInfo(int itemIndex);
  void Setcharacetrinfo(int characterindex);
  void SetVehicleLockImage();
  void SetVehicleSelectedIcon();
  void SetCharacterLockImage();
  void SetCharacterSelectedIcon();
  void ResetFreeTrialVehicles();
  void ResetFreeTrialCharacters();
  // The equipped rider or vehicle back on its stage.
  void ShowEquippedCharacter();
  void ShowEquippedVehicle();

 private:
  friend struct MainMenuControllerTestAccess;
  void ClickSound();
  void Show(const engine::Ref<engine::GameObject>& g, bool on) const;
  void ToggleFade();
  // Starts a screen change unless one already runs; Press plays the click first.
  bool BeginChange(ScreenChangeId change);
  void Press(ScreenChangeId change);
  void ClampCounters();
  void ReadUnlockCounters();
  void MakeUnlockedLevelsInteractable();
  void ScrollRows();
  // Shows the career map page that holds `button`, the others hidden.
  void ShowMapHolding(const engine::Button* button);
  // Page Up and Page Down page the career maps as the arrows do.
  void PageMapsByKeys();
  void DeleteTrialKeys();
  // The settings as stored; the window that slides in and out, and its closing.
  void ReadStoredSettings();
  engine::TweenPosition* SettingsWindowSlide() const;
  void CloseSettingsWindow();

  // Slide-ins and slide-outs.
  void PlaySlide(const engine::Ref<engine::GameObject>& g, float delay, bool forward,
                 bool pop) const;
  void CharacterScreenIn() const;
  void CharacterScreenOut() const;
  void VehicleScreenIn() const;
  void VehicleScreenOut() const;
  void ModesAnimForward() const;
  void ModesAnimReverese() const;

  // The screen changes.
  struct ScreenChange;
  static const ScreenChange& ChangeOf(ScreenChangeId id);
  engine::Routine RunChange(const ScreenChange& change);
  void SwitchScreens(const ScreenChange& change) const;
  engine::Routine LoadingLevel(int levelno);
  engine::Routine MapChange(bool changeToNext);
  engine::Routine DisablePanel(float seconds);
  engine::Routine ItemChange(bool changeToNext);

  // The garage (MainMenuGarage*.cpp).
  void UpdateVehicleStats();
  // The vehicles' and the riders' purchases, told apart by their shelf.
  void OpenPurchase(const GarageShelf& shelf, int bt);
  void ClosePurchase(const GarageShelf& shelf, bool buy);
  void Buy(const GarageShelf& shelf, BuyType currency);
  // Switches the vehicle or rider model on the stage, keeping the 3D preview in step.
  void ShowVehicleModel(int index);
  void ShowCharacterModel(int index);
  void HighlightIcon(std::vector<engine::Ref<engine::GameObject>>& icons, int previous,
                     int current) const;
  void PlayCharacterVoice(int index);
  void PlayRandomPose(int index);

  void DecorateRow(std::vector<engine::Ref<engine::Button>>& row, int unlocked, bool trials,
                   float scale, float seconds, bool& once);

  engine::Ref<engine::AudioSource> audio_;
  bool changingScreen_ = false;
  bool lerp_[3] = {false, false, false};
  bool careerGlideStarted_ = false;
};

}  // namespace game
