#pragma once
// The reduced-motion switch, kept in the store: for players who find movement on screen hard to
// bear. With it on, nothing shakes, shines or sparkles, hints stand still and counted values jump
// straight to their end.

#include <string_view>

#include "engine/KeyValueStore.h"

namespace motion {

inline constexpr std::string_view kKey = "ReducedMotion";

inline bool Reduced(const engine::KeyValueStore& store) { return store.GetInt(kKey, 0) != 0; }
inline void SetReduced(engine::KeyValueStore& store, bool reduced) { store.SetInt(kKey, reduced ? 1 : 0); }

} // namespace motion
