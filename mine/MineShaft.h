#pragma once
// One shaft of the main mine: its miners dig ore into the shaft's crate, which the elevator
// empties; it carries the shaft's level, its buttons and the manager who may run it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/MineLayout.h"
#include "core/Records.h"
#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "mine/ManagerSeat.h"
#include "mine/Miner.h"
#include "ui/GUIButton.h"

class MineHost;

class MineShaft {
public:
    using Properties = MineShaftProperties;

    // Multipliers the assigned manager's skill sets; never saved.
    struct MineShaftBoost {
        std::int32_t upgradeCost = 0; // percent off this shaft's upgrade price
        std::int32_t miningSpeed = 1;
        std::int32_t walkingSpeed = 1;
        // Every deposit into the crate is multiplied by it: the neighbour-income skills covering
        // this shaft, summed.
        std::int32_t bonusTotalExtraction = 1;

        // Back to the values that change nothing.
        void Refresh() { *this = MineShaftBoost{}; }
        bool operator==(const MineShaftBoost&) const = default;
    };

    // `position` is where the shaft stands in the world; the layout's points are relative to it.
    MineShaft(MineHost& host, engine::Vector3 position, const MineLayout::Shaft& layout);
    ~MineShaft();
    // The buttons' handlers and the miners point at this shaft.
    MineShaft(const MineShaft&) = delete;
    MineShaft& operator=(const MineShaft&) = delete;
    MineShaft(MineShaft&&) = delete;
    MineShaft& operator=(MineShaft&&) = delete;

    Properties Property() const { return properties; }
    // Set by the controller before Initialize. Throws std::invalid_argument naming the field
    // when a number would stall the miners (speeds not above 0, a negative or non-finite load).
    void SetProperty(const Properties& value);
    std::shared_ptr<Profile> Profiles() const { return seat.Profiles(); }
    void SetProfiles(std::shared_ptr<Profile> value) { seat.SetProfiles(std::move(value)); }
    MineShaftBoost Boosts() const { return mineShaftBoost; }
    bool HasManager() const { return seat.HasManager(); }

    // World positions of the crate side and the rock face.
    engine::Vector3 GatheringPoint() const { return gatheringPoint; }
    engine::Vector3 ExploitedPoint() const { return exploitedPoint; }

    // Prepares the shaft once after the properties are set: miners, labels, buttons, boosts.
    void Initialize();
    // Takes over a new level's numbers (level, mining speed, capacity, production, miners) and
    // adds the miners the level brings. Throws std::invalid_argument as SetProperty does for the
    // numbers it takes.
    void Upgrade(const Properties& value);
    // Shows how many levels the player can afford: arrows at more than 0, more than 9, 50 on.
    void CanUpgrade(bool value, std::int32_t level);
    // Adds to (negative: takes from) the crate. Throws std::invalid_argument when not finite.
    void SetCash(double cash);
    // A miner reports that it is back at rest.
    void IdleMiner();
    // Sends every resting miner on a trip (the appoint button).
    void StartMining();
    // The elevator pours the crate out (true) or leaves it empty (false).
    void CrateAnimation(bool value);
    // A neighbour-income skill covering this shaft starts (adds) or ends (removes): the values of
    // several covering skills add up, and the multiplier never drops below 1.
    void BonusTotalExtraction(std::int32_t value);
    void RemoveBonusTotalExtraction(std::int32_t value);

    // Takes the profile already set with SetProfiles and puts the miners to work for good.
    // Throws std::logic_error when no profile is set.
    void ManagerAssign();
    // Lets the manager go: the miners finish their trips and rest.
    void ManagerUnassign();
    // Fires the manager's ready skill (the boost button, the manager's list and overview
    // entries); a skill that is not ready, or a shaft without a manager, does nothing.
    void ManagerSkill();

    MineHost& Host() const { return host; }
    std::int32_t IdleMinerCount() const { return idleMiner; }
    const std::vector<std::unique_ptr<Miner>>& Miners() const { return minerList; }

    // What the front-end draws. Shown when `active`; the manager button, the boost button, the
    // arrows, the aura and the manager figure start hidden.
    // The shaft's node in the world.
    engine::Transform transform;
    GUIButton levelButton;
    GUIButton managerButton;
    GUIButton appointButton;
    // Fires the skill; shown while the skill is ready.
    GUIButton boostButton;
    // Hidden until the tutorial has reached the managers.
    engine::Transform managerButtonView;
    engine::Transform boostButtonView;
    engine::Label cashLabel;
    engine::Label levelLabel;
    engine::Label timerLabel;
    // One more arrow per threshold of affordable levels.
    std::array<engine::Transform, 3> levelUpArrows;
    engine::Animator crateAnimation;
    engine::Transform boostAura;
    engine::Transform managerNull;
    // The manager standing at the shaft, and the skin it wears.
    engine::Transform targetManager;
    engine::Figure targetManagerFigure;
    // Asset name of the manager's skill icon.
    std::string skillSprite;

private:
    // Refuses numbers that would stall the miners; an upgrade only brings the working numbers.
    static void Check(const Properties& value, bool wholeRecord);
    void AddMiners(std::int32_t count);
    void ShowLevel();
    // What the manager's skills do here, handed to the seat that times them.
    ManagerSeat::Hooks SkillHooks();
    // Puts the skill's effect on the boost record, or on the shafts it covers.
    void ActiveSkill();
    // Takes the skill's effect off again: the boost record back to neutral, except the share of
    // the neighbour-income multiplier that other shafts' skills still hold.
    void EndSkillEffect();
    void ApplyIncomeBonus(std::int32_t value);
    void RemoveIncomeBonus();
    // The paying skills: the spawn skill's second, and the big bonus as it fires.
    void SpawnBonusCash();
    void BigBonusCash();

    MineHost& host;
    engine::Vector3 gatheringPoint;
    engine::Vector3 exploitedPoint;
    float minerOffset = 0;

    Properties properties;
    std::int32_t idleMiner = 0;
    MineShaftBoost mineShaftBoost;
    bool initialized = false;
    // The neighbour-income value this shaft's own skill put on itself and the shafts beside it;
    // 0 while none is applied, so a skill that never covered them takes nothing off.
    std::int32_t incomeBonus = 0;

    // The manager and its skill's timers.
    ManagerSeat seat;

    // Last: the miners' trips end before anything they use.
    std::vector<std::unique_ptr<Miner>> minerList;
};
