/*
 * Resets two save records: a daily mission keeps its times and type, a collectible's owned lists
 * shrink to the chosen skin.
 */
#include "core/Records.h"

void DailyMissionProperties::Initialize() {
    cashBonus = 0;
    superCashBonus = 0;
    missionState = MissionState::None;
}

void CollectibleProperties::Initialize() {
    minerUnlockSkin = std::vector<std::int32_t>{minerSkin};
    assistantUnlockSkin = std::vector<std::int32_t>{assistantSkin};
    transporterUnlockSkin = std::vector<std::int32_t>{transporterSkin};
}
