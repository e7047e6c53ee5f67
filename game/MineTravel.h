#pragma once
// Leaving the running mine: travelling to another owned mine, unlocking the next one, the
// prestige (the code's ResetMine) that starts a mine over at a higher multiplier, and the trips
// to the daily mission and the event. Each stores the game first and goes through the start-up
// scene, which opens the mine the stored game names.

#include <cstdint>
#include <functional>

#include "core/Database.h"

namespace engine {
class SceneManager;
} // namespace engine

class Model;
class Wallet;
struct Setting;

class MineTravel {
public:
    // All outlive the travel. `data` is the running mine's working record.
    struct Collaborators {
        engine::SceneManager& scenes;
        Database& database;
        const Setting& setting;
        Model& model;
        Wallet& wallet;
        Database::Data& data;
        // Copies the live state into `data`; writes nothing.
        std::function<void()> saveData;
        std::function<void()> notEnoughCash;
        // Travelling to the running mine only closes the map.
        std::function<void()> closeWorldMap;
        // A prestige earns the skill tower's point.
        std::function<void()> onPrestige;
        // A prestige the player can pay for is about to start: the game as it stands is backed up.
        std::function<void()> beforePrestige = {};
    };

    explicit MineTravel(Collaborators collaborators);

    void EnterMine(std::int32_t index);
    // Only the next mine can be unlocked, for its price in cash; the player lands in it.
    void UnlockMine(std::int32_t index);
    // The prestige of an owned mine, for its price: the mine's record starts over as a newly
    // unlocked one keeping only its prestige count (+1), super cash is paid, the player lands in it.
    void ResetMine(std::int32_t index);
    void ComeInEventMine();

private:
    // The live state into the record, the record to the store.
    void Store();

    Collaborators c;
};
