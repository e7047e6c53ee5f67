/*
 * Holds no copy of the notation itself: the value in `utilities` is the live one, loaded from the
 * store on construction and written alongside it on each change.
 */
#include "ui/Preferences.h"

#include "core/Utilities.h"
#include "engine/KeyValueStore.h"

Preferences::Preferences(engine::KeyValueStore& store_, Utilities& utilities_) : store(store_), utilities(utilities_) {
    utilities.notation = notation::Load(store);
}

Notation Preferences::GetNotation() const { return utilities.notation; }

void Preferences::SetNotation(Notation chosen) {
    utilities.notation = chosen;
    notation::Store(store, chosen);
}

void Preferences::CycleNotation() { SetNotation(notation::Next(utilities.notation)); }
