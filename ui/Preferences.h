#pragma once
// The player's own choices that are not part of a game: the number notation (the volumes and
// switches belong to Sound), kept in the key-value store so they survive a restart.

#include "core/NumberNotation.h"

class Utilities;

namespace engine {
class KeyValueStore;
}

// Reads the stored choices into the scene when it is built and stores each change at once.
class Preferences {
public:
    // Applies the stored notation to `utilities`, the scene's live formatting object; both outlive
    // this.
    Preferences(engine::KeyValueStore& store, Utilities& utilities);

    Notation GetNotation() const;
    // Stores the notation and applies it to every label written from now on.
    void SetNotation(Notation chosen);
    // The settings' button: suffixes, scientific, engineering, and round again.
    void CycleNotation();

private:
    engine::KeyValueStore& store;
    Utilities& utilities;
};
