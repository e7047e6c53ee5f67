#pragma once
// A mine around a station under test: a real scheduler, store and services, with the
// controller's operations recorded instead of performed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioPlayer.h"
#include "engine/DateTime.h"
#include "engine/MemoryStore.h"
#include "engine/Scheduler.h"
#include "features/Boost.h"
#include "features/Collectible.h"
#include "features/JumpCash.h"
#include "features/PigletGift.h"
#include "features/SkillBuilder.h"
#include "mine/Manager.h"
#include "mine/MineHost.h"
#include "mine/MineShaft.h"
#include "ui/Sound.h"

namespace testing_support {

class FakeMineHost final : public MineHost {
public:
    FakeMineHost() : sound(store, audio) {
        // Past the tutorial, so stations start with all their workers and buttons.
        store.SetInt("Tutorial", 100);
    }

    engine::Scheduler& GetScheduler() override { return scheduler; }
    engine::KeyValueStore& Store() override { return store; }
    Sound& GetSound() override { return sound; }
    Collectible& GetCollectible() override { return collectible; }
    Boost& GetBoost() override { return boost; }
    SkillBuilder& GetSkillBuilder() override { return skillBuilder; }
    Manager& GetManager() override { return manager; }
    JumpCash& GetJumpCash() override { return jumpCash; }
    Mineral GetMineral() const override { return mineral; }
    void SetCash(double value) override {
        cash += value;
        cashChanges.push_back(value);
    }
    void MineShaftPropertyDisplay(MineShaft&) override { displays.push_back("MineShaft"); }
    void ElevatorPropertyDisplay() override { displays.push_back("Elevator"); }
    void WarehousePropertyDisplay() override { displays.push_back("Warehouse"); }
    const engine::Clock& GetClock() override { return clock; }
    MineShaft* ShaftAt(std::int32_t floor) override {
        if (floor < 0 || static_cast<std::size_t>(floor) >= shafts.size()) return nullptr;
        return shafts[static_cast<std::size_t>(floor)].get();
    }
    double GetIdleCash() const override { return idleCash; }
    PigletGift& GetPigletGift() override { return pigletGift; }
    void CheckUpdateMineShaft() override { Check("MineShaft"); }
    void CheckUpdateElevator() override { Check("Elevator"); }
    void CheckUpdateWarehouse() override { Check("Warehouse"); }

    void Check(std::string kind) {
        checks.push_back(std::move(kind));
        if (onCheckUpdate) onCheckUpdate();
    }

    // Steps the frame loop at a fixed rate for the given game time.
    void Run(double seconds, double fps = 60) {
        int frames = static_cast<int>(seconds * fps + 0.5);
        for (int i = 0; i < frames; ++i)
            scheduler.Step(1.0 / fps);
    }

    engine::Scheduler scheduler;
    engine::MemoryStore store;
    engine::RecordingAudioPlayer audio;
    Sound sound;
    Collectible collectible;
    Boost boost;
    SkillBuilder skillBuilder;
    Manager manager;
    JumpCash jumpCash;
    Mineral mineral = Mineral::Gold;
    double cash = 0;
    std::vector<double> cashChanges;
    std::vector<std::string> displays;
    // The wall clock the skill timers catch up with; tests move it by hand.
    engine::ManualClock clock;
    PigletGift pigletGift;
    double idleCash = 0;
    // Affordability re-checks asked for, by station kind, and what runs at each.
    std::vector<std::string> checks;
    std::function<void()> onCheckUpdate;
    // The mine's shafts as ShaftAt finds them (floor = index); a test fills it when a station
    // needs its neighbours.
    std::vector<std::unique_ptr<MineShaft>> shafts;
};

} // namespace testing_support
