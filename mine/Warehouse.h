#pragma once
// The last station of the mine, where ore becomes the player's cash: its transporters carry the
// elevator's top storage over and every unload is paid out with the income multipliers.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/MineLayout.h"
#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "mine/ManagerSeat.h"
#include "mine/Transporter.h"
#include "ui/GUIButton.h"

class Elevator;
class MineHost;

class Warehouse {
public:
    using Properties = WarehouseProperties;

    // Multipliers a manager's skill puts on the warehouse; never saved.
    struct WarehouseBoost {
        std::int32_t upgradeCost = 0;   // percent off the upgrade price
        std::int32_t loadingSpeed = 1;  // loading and unloading speed
        std::int32_t walkingSpeed = 1;  // walking speed and walking animation speed
        std::int32_t loadExpansion = 1; // a transporter's capacity

        void Refresh() { *this = WarehouseBoost{}; }
        bool operator==(const WarehouseBoost&) const = default;
    };

    // The elevator must outlive the warehouse: transporters load from its top storage.
    Warehouse(MineHost& host, Elevator& elevator, const MineLayout::Warehouse& layout);
    ~Warehouse();
    Warehouse(const Warehouse&) = delete;
    Warehouse& operator=(const Warehouse&) = delete;
    Warehouse(Warehouse&&) = delete;
    Warehouse& operator=(Warehouse&&) = delete;

    Properties Property() const { return properties; }
    // The controller sets the saved or computed record before Initialize.
    void SetProperty(const Properties& value) { properties = value; }
    std::shared_ptr<Profile> Profiles() const { return seat.Profiles(); }
    void SetProfiles(std::shared_ptr<Profile> value) { seat.SetProfiles(std::move(value)); }
    bool HasManager() const { return seat.HasManager(); }
    WarehouseBoost Boosts() const { return warehouseBoost; }
    // The warehouse side, where transporters unload.
    engine::Vector3 GatheringPoint() const { return layout.gatheringPoint; }
    // The elevator side, where they load.
    engine::Vector3 ExploitedPoint() const { return layout.exploitedPoint; }
    engine::Vector3 JumpCashPoint() const { return layout.jumpCashPoint; }
    MineHost& Host() { return host; }
    Elevator& GetElevator() { return elevator; }

    // Wires the buttons, resets the boosts and (past the tutorial's third step) hires the
    // transporters. Once only: a second call is refused with std::logic_error.
    void Initialize();
    // Adds transporters up to the given count; they start at rest. Never removes any.
    void SetTransporter(std::int32_t transporters);
    // Pays one unload to the player; a non-finite amount is refused with std::invalid_argument.
    void Cash(double cash);
    // A transporter reports that it is at rest.
    void IdleTransporter();
    // Sends every resting transporter on a trip (the appoint button).
    void StartTransport();
    // `value`: one level is affordable; `level`: how many levels are.
    void CanUpgrade(bool value, std::int32_t level);
    void Upgrade(const Properties& value);

    // The profile is already set with SetProfiles: show the manager and keep the transporters
    // going. Without a profile the call is refused with std::logic_error.
    void ManagerAssign();
    // The manager leaves; transporters finish their trip and rest.
    void ManagerUnassign();
    // Fires the manager's ready skill (the boost button, the manager's list and overview
    // entries); a skill that is not ready, or a warehouse without a manager, does nothing.
    void ManagerSkill();

    std::int32_t IdleTransporters() const { return idleTransporter; }

    // Transporters in creation order.
    std::vector<std::unique_ptr<Transporter>> transporterList;

    // Scene state the front-end draws and taps.
    GUIButton levelButton;
    GUIButton managerButton;
    GUIButton appointButton;
    GUIButton boostButton;
    engine::Label levelLabel;
    engine::Label timerLabel;
    // Shown as one, two or three arrows by how many levels the player can afford.
    std::array<engine::Transform, 3> levelUpArrows{};
    // Manager visuals: the figure and its skin, the empty chair, the ready skill's button, the
    // running skill's aura, the arrow pointing at the manager button, and the skill's icon.
    engine::Transform targetManager;
    engine::Figure managerFigure;
    engine::Transform managerNull;
    engine::Transform boostButtonView;
    engine::Transform boostAura;
    engine::Transform tutorialArrow;
    std::string skillSprite;

    // The tutorial's last step completes when a manager takes the warehouse.
    std::function<void()> onManagerAssign;

private:
    // What the manager's skills do here, handed to the seat that times them.
    ManagerSeat::Hooks SkillHooks();
    // Puts the skill's effect on the boost record or the piglet; EndSkillEffect takes it off.
    void ActiveSkill();
    void EndSkillEffect();
    // The instant cash skill's second: moves ore from the elevator's top storage and pays it.
    void InstantCash();
    void ShowLevel();

    MineHost& host;
    Elevator& elevator;
    MineLayout::Warehouse layout;
    Properties properties;
    WarehouseBoost warehouseBoost;
    std::int32_t idleTransporter = 0;
    bool initialized = false;

    // The manager and its skill's timers; last, so the timers end before anything they touch.
    ManagerSeat seat;
};
