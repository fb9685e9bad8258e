#pragma once

#include <string>
#include <vector>

namespace game {

// One market offer: coins bought with gems.
struct CoinPack {
  int Coins = 0;
  int Price_Diamonds = 0;
};

// The economy asset: the catalogue the designers fill (vehicles, characters,
// daily rewards, coin packs, the three level sets) and the player's progress
// kept on those same records. Progress changes only through the records'
// saving properties, each of which writes its value into the save file at once.
// Pictures and models are stored by name; the renderer resolves them.
class GameEconomy {
 public:
  struct Vehicles {
    // One stat bar in the garage; value is the bar's fill from 0 to 1.
    struct Attribute {
      std::string name;
      float value = 0.0f;
    };

    int id = 0;
    // What the garage calls it and a line about it (catalogue values).
    std::string Vehicle_Name;
    std::string Vehicle_Line;
    std::vector<Attribute> attributes;
    bool unlocked = false;
    bool equipped = false;
    int Coins_To_Buy = 0;
    int Gems_To_Buy = 0;
    float Speed = 0.0f;
    float fuelTime = 0.0f;
    int levelNumberLimit = 0;  // 0: the tank never drains faster
    bool freeTrial = false;    // lent for one race; never saved

    bool Unlocked() const { return unlocked; }
    void Unlocked(bool value);
    bool Equipped() const { return equipped; }
    void Equipped(bool value);
  };

  struct Character {
    int id = 0;
    std::string Character_Name;
    std::string Characterimage;
    bool equipped = false;
    bool unlocked = false;
    bool freeTrial = false;  // lent for one race; never saved
    int Coins_To_Buy = 0;
    int Gems_To_Buy = 0;
    // "male", "girl" or "kid": which rider model set and anchors the content uses.
    std::string riderType;

    bool Unlocked() const { return unlocked; }
    void Unlocked(bool value);
    bool Equipped() const { return equipped; }
    void Equipped(bool value);
  };

  struct UserStats {
    int user_Expericence = 0;
    int user_Level = 0;
    int user_Coins = 0;
    int user_Stars = 0;
    int user_Gems = 0;
    int user_Current_Vehicle = 0;    // index into vehicles
    int user_Current_Character = 0;  // index into characters

    int User_Expericence() const { return user_Expericence; }
    void User_Expericence(int value);
    int User_Level() const { return user_Level; }
    void User_Level(int value);
    int User_Coins() const { return user_Coins; }
    void User_Coins(int value);
    int User_Gems() const { return user_Gems; }
    void User_Gems(int value);
    int User_Stars() const { return user_Stars; }
    void User_Stars(int value);
    int User_Current_Vehicle() const { return user_Current_Vehicle; }
    void User_Current_Vehicle(int value);
    int User_Current_Character() const { return user_Current_Character; }
    void User_Current_Character(int value);
  };

  struct DailyReward {
    std::string rewardTilte;
    std::string rewardImage;
    int Coins = 0;
    int Gems = 0;
  };

  // One career level; the other two sets share its fields and differ in the
  // save-file section their properties write into.
  struct LevelDetails {
    int id = 0;  // the level number
    bool completed = false;
    int highscore = 0;
    float best_time = 0.0f;  // seconds
    float bailoutDistance = 0.0f;
    int most_Stars = 0;
    int Reward_coins = 200;
    int Total_required_stars = 0;
    float Clear_time_mps = 5.0f;
    bool isTutorial = false;
    int requiredStunts = 0;

    bool Completed() const { return completed; }
    void Completed(bool value);
    int Highscore() const { return highscore; }
    void Highscore(int value);
    int Most_Stars() const { return most_Stars; }
    void Most_Stars(int value);
    float Best_time() const { return best_time; }
    void Best_time(float value);
    float BailoutDistance() const { return bailoutDistance; }
    void BailoutDistance(float value);

    virtual const std::string& SaveSection() const;

   private:
    void Write(const std::string& attributeName, const std::string& text) const;
  };

  struct LevelDetailsChallange : LevelDetails {
    int requiredStuntsFront = 0;
    int requiredStuntsBack = 0;
    // The time limit is the course's length / 5 x this x 0.5 seconds (a decimal number).
    float TimeOffsetMultiplier = 15.0f;

    const std::string& SaveSection() const override;
  };

  struct LevelDetailsMultiplayer : LevelDetails {
    const std::string& SaveSection() const override;
  };

  std::string gameTitle;
  std::vector<Vehicles> vehicles;
  std::vector<Character> characters;
  UserStats userstats;
  std::vector<DailyReward> daily_Rewards;
  std::vector<CoinPack> coinsPacks;
  int Level_Reward_Coins = 0;
  std::vector<LevelDetails> level_details;
  std::vector<LevelDetailsChallange> level_detailsChallange;
  std::vector<LevelDetailsMultiplayer> level_detailsMultiplayer;
};

// A balance (coins, gems) after a change, held between 0 and the largest int: a sum
// past the top stays at the top instead of wrapping round to a negative balance.
int BalanceAfter(int balance, long long change);

}  // namespace game
