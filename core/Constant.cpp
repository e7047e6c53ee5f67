/*
 * Picks the display text of a manager skill from the constants in Constant.h. The texts are string
 * literals, so the returned view stays valid for the whole run.
 */
#include "core/Constant.h"

namespace Constant {

std::string_view SkillLabel(Skill skill) {
    switch (skill) {
    case Skill::UpgradeCost: return upgradeCost;
    case Skill::MiningSpeed: return miningSpeed;
    case Skill::WalkingSpeed: return walkingSpeed;
    case Skill::LoadingSpeed: return loadingSpeed;
    case Skill::MovementSpeed: return movementSpeed;
    case Skill::LoadExpansion: return loadExpansion;
    case Skill::WalkingSpeedAndMiningSpeed: return walkingSpeedAndMiningSpeed;
    case Skill::WalkingSpeedAndLoadingSpeed: return walkingSpeedAndLoadingSpeed;
    case Skill::MovementSpeedAndLoadingSpeed: return movementSpeedAndLoadingSpeed;
    case Skill::InstantCashToWarehousePerSeconds: return instantCashToWarehouse;
    case Skill::InstantCashToElevatorPerSeconds: return instantCashToElevator;
    case Skill::InstantBigBonusCash: return instantBigBonusCash;
    case Skill::SpawnBonusCashEveryFiveSeconds: return spawnBonusCashEvery5Seconds;
    case Skill::MultiplyIncomesCurrentAboveBelowShafts: return incomesCurrentAboveBelowShafts;
    case Skill::MultiplyTotalTransportation: return totalTransportation;
    case Skill::GiftPigAppearRate: return giftPigAppearRate;
    }
    // Reached by a value that matches no case, such as a stray number cast to Skill. The caller
    // then gets an empty view and no error, so a label built from it simply lacks its words.
    return {};
}

} // namespace Constant
