#include "features/Shop.h"

void Shop::Initialize() { ++initializations; }
