#pragma once
// The collectibles as `orefall simulate` prints them: per kind of worker the skin it wears and the
// skins owned, with their multipliers, and while the screen is open its tab and what it shows.

#include "engine/Json.h"

class Collectible;

namespace cli {

engine::Json CollectibleStateJson(const Collectible& collectible);

} // namespace cli
