#pragma once
// The coins in flight and the collect-again offer as `orefall simulate` prints them.

#include "engine/Json.h"

class CollectItem;
class Recollect;

namespace cli {

// The coins still on their way to the cash counter and the cash they have not paid yet.
engine::Json PickupsJson(const CollectItem& collectItem);
// Whether an offer runs, its amount, the seconds it has left and whether its popup is open.
engine::Json RecollectJson(const Recollect& recollect);

} // namespace cli
