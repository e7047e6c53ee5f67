#include "features/DailyGifts.h"

void DailyGifts::Initialize() { ++initializations; }
