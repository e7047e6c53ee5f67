/*
 * Turns enum values into their names and texts back into values, with one table per enum serving
 * both directions. Name looks a value up and gives an empty view when no row holds it. Parse goes
 * through ParseIn, which tries the names first, then a decimal number, and checks that number
 * against the same table with Lookup. An enumerator therefore needs a row here, or it has no name
 * and cannot be parsed in either form.
 */
#include "core/Enums.h"

#include <array>
#include <charconv>
#include <utility>

namespace enums {
namespace {

// Scans from the top and returns the first match, which is cheap for tables of at most 16 rows. An
// empty result means "not listed", so no row may have an empty name.
template <class E, std::size_t N>
std::string_view Lookup(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [e, name] : table)
        if (e == value) return name;
    return {};
}

// The size is written by hand and must match the rows. A row too many does not compile, but a row
// too few leaves a last pair of value 0 and an empty name, which ParseIn would then return for an
// empty text.
constexpr std::array<std::pair<Skill, std::string_view>, 16> kSkills{{
    {Skill::UpgradeCost, "UpgradeCost"},
    {Skill::MiningSpeed, "MiningSpeed"},
    {Skill::WalkingSpeed, "WalkingSpeed"},
    {Skill::LoadingSpeed, "LoadingSpeed"},
    {Skill::MovementSpeed, "MovementSpeed"},
    {Skill::LoadExpansion, "LoadExpansion"},
    {Skill::WalkingSpeedAndMiningSpeed, "WalkingSpeedAndMiningSpeed"},
    {Skill::WalkingSpeedAndLoadingSpeed, "WalkingSpeedAndLoadingSpeed"},
    {Skill::MovementSpeedAndLoadingSpeed, "MovementSpeedAndLoadingSpeed"},
    {Skill::InstantCashToWarehousePerSeconds, "InstantCashToWarehousePerSeconds"},
    {Skill::InstantCashToElevatorPerSeconds, "InstantCashToElevatorPerSeconds"},
    {Skill::InstantBigBonusCash, "InstantBigBonusCash"},
    {Skill::SpawnBonusCashEveryFiveSeconds, "SpawnBonusCashEveryFiveSeconds"},
    {Skill::MultiplyIncomesCurrentAboveBelowShafts, "MultiplyIncomesCurrentAboveBelowShafts"},
    {Skill::MultiplyTotalTransportation, "MultiplyTotalTransportation"},
    {Skill::GiftPigAppearRate, "GiftPigAppearRate"},
}};
// Rows are matched by enumerator, so their order says nothing about rank or numeric value: Expert
// stands before Junior here.
constexpr std::array<std::pair<Experience, std::string_view>, 4> kExperiences{{
    {Experience::Expert, "Expert"},
    {Experience::Junior, "Junior"},
    {Experience::Senior, "Senior"},
    {Experience::Executive, "Executive"},
}};
constexpr std::array<std::pair<Position, std::string_view>, 3> kPositions{{
    {Position::Elevator, "Elevator"},
    {Position::Warehouse, "Warehouse"},
    {Position::MineShaft, "MineShaft"},
}};
constexpr std::array<std::pair<Mineral, std::string_view>, 3> kMinerals{{
    {Mineral::Gold, "Gold"},
    {Mineral::Diamond, "Diamond"},
    {Mineral::Ruby, "Ruby"},
}};
constexpr std::array<std::pair<ItemTYPE, std::string_view>, 4> kItems{{
    {ItemTYPE::InstantCash, "InstantCash"},
    {ItemTYPE::BoostIncome, "BoostIncome"},
    {ItemTYPE::BoostIdleCash, "BoostIdleCash"},
    {ItemTYPE::SuperCash, "SuperCash"},
}};
constexpr std::array<std::pair<MissionState, std::string_view>, 3> kMissionStates{{
    {MissionState::None, "None"},
    {MissionState::Received, "Received"},
    {MissionState::Complete, "Complete"},
}};
constexpr std::array<std::pair<MissionTYPE, std::string_view>, 3> kMissionTypes{{
    {MissionTYPE::Beginner, "Beginner"},
    {MissionTYPE::Intermediate, "Intermediate"},
    {MissionTYPE::Advanced, "Advanced"},
}};
// These names belong to SkillTYPE, an enum apart from Skill, and none of them appears in kSkills,
// so a text valid for one is refused by the other.
constexpr std::array<std::pair<SkillTYPE, std::string_view>, 8> kSkillTypes{{
    {SkillTYPE::MinerSkin, "MinerSkin"},
    {SkillTYPE::AdsBoostTime, "AdsBoostTime"},
    {SkillTYPE::AdsBoostBonus, "AdsBoostBonus"},
    {SkillTYPE::AssistantSkin, "AssistantSkin"},
    {SkillTYPE::TransporterSkin, "TransporterSkin"},
    {SkillTYPE::ManagerBoostTime, "ManagerBoostTime"},
    {SkillTYPE::ProductionAllMine, "ProductionAllMine"},
    {SkillTYPE::MaximumAdsBoostTime, "MaximumAdsBoostTime"},
}};
constexpr std::array<std::pair<SkinTYPE, std::string_view>, 3> kSkinTypes{{
    {SkinTYPE::Miner, "Miner"},
    {SkinTYPE::Assistant, "Assistant"},
    {SkinTYPE::Transporter, "Transporter"},
}};
constexpr std::array<std::pair<ProductTYPE, std::string_view>, 2> kProducts{{
    {ProductTYPE::Boost, "Boost"},
    {ProductTYPE::InstantCash, "InstantCash"},
}};
// "Boost" is also a name in kProducts and "SuperCash" one in kItems. The table that is searched
// decides which enum such a text becomes.
constexpr std::array<std::pair<RewardTYPE, std::string_view>, 4> kRewards{{
    {RewardTYPE::Chest, "Chest"},
    {RewardTYPE::Boost, "Boost"},
    {RewardTYPE::SuperCash, "SuperCash"},
    {RewardTYPE::ManagerCard, "ManagerCard"},
}};

// Accepts an exact, case-sensitive name or the number of a listed value. Anything else gives
// nullopt, never an exception, so the caller decides what a bad text means.
template <class E, std::size_t N>
std::optional<E> ParseIn(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view text) {
    for (const auto& [e, name] : table)
        if (name == text) return e;
    std::int32_t number = 0;
    // from_chars skips no blanks and takes no plus sign, so " 3" and "+3" are refused. A number
    // too large for 32 bits comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Reading must end at the end of the text: for "12abc" the number is 12 but end points at the
    // "a", so the text is refused.
    if (error == std::errc() && end == text.data() + text.size() && !text.empty()) {
        auto value = static_cast<E>(number);
        // The cast above would make an enum of nearly any number, so only one with a row is let
        // through; 99 finds no row and falls to nullopt.
        if (!Lookup(table, value).empty()) return value;
    }
    return std::nullopt;
}

} // namespace

// The argument's enum type selects the overload and with it the table. The views point at
// literals, so callers may keep them.
std::string_view Name(Skill value) { return Lookup(kSkills, value); }
std::string_view Name(Experience value) { return Lookup(kExperiences, value); }
std::string_view Name(Position value) { return Lookup(kPositions, value); }
std::string_view Name(Mineral value) { return Lookup(kMinerals, value); }
std::string_view Name(ItemTYPE value) { return Lookup(kItems, value); }
std::string_view Name(MissionState value) { return Lookup(kMissionStates, value); }
std::string_view Name(MissionTYPE value) { return Lookup(kMissionTypes, value); }
std::string_view Name(SkillTYPE value) { return Lookup(kSkillTypes, value); }
std::string_view Name(SkinTYPE value) { return Lookup(kSkinTypes, value); }
std::string_view Name(ProductTYPE value) { return Lookup(kProducts, value); }
std::string_view Name(RewardTYPE value) { return Lookup(kRewards, value); }

// The enum cannot be deduced from a text, so the caller names it: Parse<Mineral>("Ruby") gives
// Mineral::Ruby, while "ruby" gives nullopt. A new enum needs a table, a Name overload and a
// specialization here.
template <> std::optional<Skill> Parse<Skill>(std::string_view t) { return ParseIn(kSkills, t); }
template <> std::optional<Experience> Parse<Experience>(std::string_view t) { return ParseIn(kExperiences, t); }
template <> std::optional<Position> Parse<Position>(std::string_view t) { return ParseIn(kPositions, t); }
template <> std::optional<Mineral> Parse<Mineral>(std::string_view t) { return ParseIn(kMinerals, t); }
template <> std::optional<ItemTYPE> Parse<ItemTYPE>(std::string_view t) { return ParseIn(kItems, t); }
template <> std::optional<MissionState> Parse<MissionState>(std::string_view t) { return ParseIn(kMissionStates, t); }
template <> std::optional<MissionTYPE> Parse<MissionTYPE>(std::string_view t) { return ParseIn(kMissionTypes, t); }
template <> std::optional<SkillTYPE> Parse<SkillTYPE>(std::string_view t) { return ParseIn(kSkillTypes, t); }
template <> std::optional<SkinTYPE> Parse<SkinTYPE>(std::string_view t) { return ParseIn(kSkinTypes, t); }
template <> std::optional<ProductTYPE> Parse<ProductTYPE>(std::string_view t) { return ParseIn(kProducts, t); }
template <> std::optional<RewardTYPE> Parse<RewardTYPE>(std::string_view t) { return ParseIn(kRewards, t); }

} // namespace enums
