#pragma once
// The enumerations shared across the game. Saves store their numbers, so the numbers are fixed.

#include <cstdint>
#include <optional>
#include <string_view>

enum class Skill : std::int32_t {
    UpgradeCost = 0,
    MiningSpeed = 1,
    WalkingSpeed = 2,
    LoadingSpeed = 3,
    MovementSpeed = 4,
    LoadExpansion = 5,
    WalkingSpeedAndMiningSpeed = 6,
    WalkingSpeedAndLoadingSpeed = 7,
    MovementSpeedAndLoadingSpeed = 8,
    InstantCashToWarehousePerSeconds = 9,
    InstantCashToElevatorPerSeconds = 10,
    InstantBigBonusCash = 11,
    SpawnBonusCashEveryFiveSeconds = 12,
    MultiplyIncomesCurrentAboveBelowShafts = 13,
    MultiplyTotalTransportation = 14,
    GiftPigAppearRate = 15,
};

// A manager's grade; super managers are `Expert`.
enum class Experience : std::int32_t { Expert = 0, Junior = 1, Senior = 2, Executive = 3 };

// The kind of station a manager or upgrade belongs to.
enum class Position : std::int32_t { Elevator = 0, Warehouse = 1, MineShaft = 2 };

// A mine; its index in the saved mine list equals this value.
enum class Mineral : std::int32_t { Gold = 0, Diamond = 1, Ruby = 2 };

enum class ItemTYPE : std::int32_t { InstantCash = 0, BoostIncome = 1, BoostIdleCash = 2, SuperCash = 3 };

enum class MissionState : std::int32_t { None = 0, Received = 1, Complete = 2 };

// Declared Beginner, Advanced, Intermediate in the game's tables; the numbers are what count.
enum class MissionTYPE : std::int32_t { Beginner = 0, Advanced = 2, Intermediate = 1 };

// Kinds of skill tower floors (SkillBuilder::SkillTYPE).
enum class SkillTYPE : std::int32_t {
    MinerSkin = 0,
    AdsBoostTime = 1,
    AdsBoostBonus = 2,
    AssistantSkin = 3,
    TransporterSkin = 4,
    ManagerBoostTime = 5,
    ProductionAllMine = 6,
    MaximumAdsBoostTime = 7,
};

// Worker kinds that wear skins (Collectible::SkinTYPE).
enum class SkinTYPE : std::int32_t { Miner = 0, Assistant = 1, Transporter = 2 };

// Shop offers paid with super cash (Shop::ProductTYPE).
enum class ProductTYPE : std::int32_t { Boost = 0, InstantCash = 2 };

// What an event reward grants (EventController::RewardTYPE).
enum class RewardTYPE : std::int32_t { Chest = 0, Boost = 1, SuperCash = 2, ManagerCard = 3 };

// Names and range checks, for balance files, the command line and readable errors.
namespace enums {

std::string_view Name(Skill value);
std::string_view Name(Experience value);
std::string_view Name(Position value);
std::string_view Name(Mineral value);
std::string_view Name(ItemTYPE value);
std::string_view Name(MissionState value);
std::string_view Name(MissionTYPE value);
std::string_view Name(SkillTYPE value);
std::string_view Name(SkinTYPE value);
std::string_view Name(ProductTYPE value);
std::string_view Name(RewardTYPE value);

// True when the number is one of the enumeration's declared values.
template <class E> bool IsValid(E value) { return !Name(value).empty(); }

// Parses a declared name or its number; nullopt when neither fits.
template <class E> std::optional<E> Parse(std::string_view text);

} // namespace enums
