#include "features/DailyMission.h"

void DailyMission::Initialize() { ++initializations; }
