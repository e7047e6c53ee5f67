#pragma once
// The way down: building shafts (the saved ones at start, a new one from the marker below the last
// shaft, for cash or super cash) and the barriers (the code's Fence) that stand below every full
// block of shafts until they are paid, cleared and tapped open.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "mine/FenceGroup.h"

class Elevator;
class Fence;
class FenceHost;
class GUIButton;
class MineHost;
class MineShaft;
class Model;
class Notify;
class Sound;
class Wallet;
struct MineLayout;
struct Setting;

class ShaftUnlocking {
public:
    // The scene pieces of the marker, which the mine shows: where it stands, its cash button and
    // price, and the burst where a shaft or barrier opens.
    struct Marker {
        engine::Transform& barrier;
        GUIButton& unlockButton;
        engine::Label& unlockPriceLabel;
        engine::Effect& debrisParticle;
        engine::Vector3& debrisPosition;
    };

    // All belong to the mine and outlive the part. `data` is the mine's working record.
    struct Collaborators {
        const Setting& setting;
        const MineLayout& layout;
        Model& model;
        Sound& sound;
        Notify& notify;
        Wallet& wallet;
        Elevator& elevator;
        // What a new shaft and a barrier report to.
        MineHost& mine;
        FenceHost& fenceHost;
        std::vector<std::unique_ptr<MineShaft>>& shafts;
        // One barrier per block boundary, top first.
        std::vector<std::unique_ptr<Fence>>& fences;
        Database::Data& data;
        Marker marker;
        // Asks the player yes or no; the action runs on yes only.
        std::function<void(std::function<void()> action, std::string text)> showConfirm;
        // A new shaft changes what the mine earns by itself.
        std::function<void()> updateIdleCash;
        // The mine's prestige multiplier, which a new shaft's production carries.
        std::function<float()> mineMultiplier;
        // Hears of every shaft once it is built, so the scene can dress it.
        std::function<void(MineShaft& shaft)> onShaftBuilt;
        // The fifth shaft was built.
        std::function<void()> onFifthShaft;
        // Each shaft the player buys (not those a loaded save builds).
        std::function<void()> onShaftBought;
        // The first barrier ever opened starts the daily missions.
        std::function<void()> onBarrierOpened;
    };

    explicit ShaftUnlocking(Collaborators collaborators);

    // Builds a shaft at `position` from its record and puts it last in the list.
    MineShaft& BuildShaft(engine::Vector3 position, const MineShaftProperties& properties);
    // The barriers from the saved record: the ones above the current one are gone; a removal
    // under way is charged `away` seconds.
    void LoadFences(std::int32_t away);

    // The marker's cash button.
    void UnlockWithCash();
    // The marker's super cash button: asks first, and only a yes spends.
    void UnlockWithSuperCash();
    // Builds the next shaft at level 1 below the last one.
    void UnlockMineShaft();
    // The marker follows the last shaft; it hides at the last floor and behind a standing barrier.
    void UpdateBarrier();
    // A shaft that completes a block puts up the barrier below it.
    void UpdateFence();
    // The barrier below the last shaft was cleared and tapped open.
    void UnlockFence();
    // Affordability after a change of cash.
    void CheckUnlockNewShaft();
    void CheckUnlockFence();

    // The barrier in front of the next block, when the mine has one: index count div
    // barrierUnlockStep - 1 of the barriers. nullptr when there is none at that index.
    Fence* CurrentFence();
    Fence* FenceAt(std::int32_t index);
    // The current barrier's record to keep with the mine, while it stands below the last shaft.
    std::optional<FenceProperties> SavedFence();

private:
    std::int32_t ShaftCount() const { return static_cast<std::int32_t>(c.shafts.size()); }
    Database::Mine& CurrentMine() { return c.data.mine[static_cast<std::size_t>(c.data.targetMine)]; }
    // Whether the marker may build the next shaft: not at the last floor and not while a barrier
    // blocks the way.
    bool CanBuildNextShaft() const;
    void NotEnoughSuperCash();

    Collaborators c;
    FenceGroup fences;
};
