#pragma once
// The elevator of the main mine: its cabin travels down the column of shafts, empties their
// crates up to its capacity and unloads at the top, where the transporters take the ore away.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/MineLayout.h"
#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "mine/Cabin.h"
#include "mine/ManagerSeat.h"
#include "ui/GUIButton.h"

class MineHost;
class MineShaft;

class Elevator {
public:
    using Properties = ElevatorProperties;

    // The multipliers a manager's skill puts on the elevator. Never saved: a skill sets them
    // again when it is restored.
    struct ElevatorBoost {
        std::int32_t upgradeCost = 0;    // percent off the upgrade price
        std::int32_t loadingSpeed = 1;   // loading at a floor and unloading at the top
        std::int32_t loadExpansion = 1;  // cabin capacity
        std::int32_t movementSpeed = 1;  // cabin speed
        std::int32_t totalTransport = 1; // what one trip delivers into the top storage

        // Back to the values of an elevator without an active skill.
        void Refresh() { *this = ElevatorBoost{}; }
        bool operator==(const ElevatorBoost&) const = default;
    };

    // Where the cabin is in its trip, for the window and the simulation report.
    enum class Phase { Idle, Descending, Loading, Ascending, Unloading };
    static std::string_view PhaseName(Phase value);

    // One number board beside the cable, telling the floor (1 for the top shaft).
    struct FloorBoard {
        engine::Transform transform;
        engine::Label label;
    };

    // The cabin stands at the layout's resting place until Initialize takes that as its top.
    Elevator(MineHost& host, const MineLayout::Elevator& layout);
    ~Elevator();
    // Its trip, its buttons' handlers and the transporters point at it.
    Elevator(const Elevator&) = delete;
    Elevator& operator=(const Elevator&) = delete;
    Elevator(Elevator&&) = delete;
    Elevator& operator=(Elevator&&) = delete;

    Properties Property() const { return properties; }
    // Throws std::invalid_argument naming the field when a number is negative or not finite, or
    // the movement speed is not above 0 (the cabin would never arrive anywhere).
    void SetProperty(const Properties& value);
    std::shared_ptr<Profile> Profiles() const { return seat.Profiles(); }
    // Only stores the manager; ManagerAssign puts it to work.
    void SetProfiles(std::shared_ptr<Profile> value) { seat.SetProfiles(std::move(value)); }
    ElevatorBoost Boosts() const { return elevatorBoost; }

    // The controller's own list, so shafts unlocked later are served too. Set before Initialize.
    void SetMineShafts(const std::vector<std::unique_ptr<MineShaft>>* shafts) { mineShafts = shafts; }

    // Prepares the elevator once: labels, buttons, one cable length and board per existing
    // floor (`mineShaftOffset` apart), and the assistant's skin. A second call is refused with
    // std::logic_error.
    void Initialize(float mineShaftOffset);
    // Lengthens the cable by one floor, puts up that floor's board beside shaft `floor` and
    // stores the new throughput; a managed elevator that stands still sets off. A floor that
    // has no shaft in the list is refused with std::invalid_argument.
    void UpdateCable(std::int32_t floor, float mineShaftOffset, double totalTransportation);
    // The appoint button: one trip, unless a manager runs the elevator or there is no shaft.
    void StartTransport();
    // Adds to the top storage (negative to take); a non-finite amount is refused with
    // std::invalid_argument.
    void SetCash(double cash);
    // A transporter starts (true) or ends (false) loading from the top storage.
    void Collect(bool value);
    // Dresses the assistant in the catalogue's look of that skin and takes the equipped skin's
    // multiplier.
    void ChangeSkin(std::int32_t skinID);
    // The operator comes out at the top, in the equipped skin.
    void ShowAssistant();
    // `value`: one level is affordable; `level`: how many levels are.
    void CanUpgrade(bool value, std::int32_t level);
    // Takes over a new level's numbers; the top storage keeps its content. Same checks as
    // SetProperty.
    void Upgrade(const Properties& value);

    // Puts the manager given with SetProfiles to work: the elevator then loops its trips. A call
    // without a profile is refused with std::logic_error.
    void ManagerAssign();
    // The manager leaves: a trip under way ends normally, then the elevator rests.
    void ManagerUnassign();
    // Fires the manager's ready skill; a skill that is not ready, or an elevator without a
    // manager, does nothing.
    void ManagerSkill();

    bool IsTransporting() const { return transporting; }
    Phase CurrentPhase() const { return phase; }
    // The cabin's resting place at the top.
    engine::Vector3 CabinPosition() const { return cabinPosition; }
    float SkinEffective() const { return skinEffective; }
    // Transporters loading from the top storage right now.
    std::int32_t CollectCount() const { return collect; }
    // What the cabin holds on the current trip.
    double TotalCashTransport() const { return totalCashTransport; }
    // The crate content found on arrival at the last floor reached, and after its loading wait.
    double CashBeforeTransfer() const { return cashBeforeTransfer; }
    double CashAfterTransfer() const { return cashAfterTransfer; }
    // Seconds of the last loading wait at a floor.
    double TransferDuration() const { return transferDuration; }

    // What the window draws; the elevator writes it, nobody else.
    engine::Transform cabinTransform;
    Cabin cabin;
    // Grows one floor spacing per floor; starts with no length.
    engine::Image cable;
    std::vector<FloorBoard> floorBoards;
    // The operator at the top and its object, which the tutorial reveals.
    engine::Animator assistant;
    engine::Figure assistantFigure;
    engine::Transform assistantObject;
    // Ore pouring into the top storage while unloading; ore falling while transporters load.
    engine::Effect collectUp;
    engine::Effect collectDown;
    // The elevator's own running sound, for the length of a trip.
    engine::Effect runningSound;

    GUIButton levelButton;
    GUIButton managerButton;
    GUIButton appointButton;
    GUIButton boostButton;

    engine::Label cashLabel;
    engine::Label levelLabel;
    engine::Label cabinLabel;
    engine::Label timerLabel;
    // How many levels the player can afford: more than 0, more than 9, 50 or more.
    std::array<engine::Transform, 3> levelUpArrows;

    // The manager's visuals: the manager at the elevator and its skin, the empty seat shown
    // without one, the boost button's and the aura's visibility, the arrow that points new
    // players at hiring one, and the asset name of the skill's icon.
    engine::Transform targetManager;
    engine::Figure targetManagerFigure;
    engine::Transform managerNull;
    engine::Transform boostButtonView;
    engine::Transform boostAura;
    engine::Transform tutorialArrow;
    std::string skillSprite;

private:
    static void Check(const Properties& value);
    void ShowLevel();
    void DressManager();
    engine::Sequence Transport();
    engine::Walk MoveCabin(engine::Vector3 target);
    // Starts a trip without touching the appoint button (a manager's trips leave it alone).
    void BeginTrip();
    std::size_t ShaftCount() const;
    MineShaft& ShaftAt(std::size_t floor) const;
    // The cabin's capacity and its loading rate, with the boosts and the skin read now.
    double Capacity() const;
    double LoadingRate() const;
    float LegSpeed() const;

    // What the manager's skills do here, handed to the seat that times them.
    ManagerSeat::Hooks SkillHooks();
    // Puts the skill's effect on the boost record; EndSkillEffect takes it off again.
    void ActiveSkill();
    void EndSkillEffect();
    // The instant cash skill's second: lifts its share from the crates.
    void InstantCash();
    // Moves up to `amount` from the crates, top floor first, into the top storage.
    void LiftFromCrates(double amount);

    MineHost& host;
    Properties properties;
    ElevatorBoost elevatorBoost;
    const std::vector<std::unique_ptr<MineShaft>>* mineShafts = nullptr;

    engine::Vector3 cabinPosition;
    bool initialized = false;
    bool transporting = false;
    Phase phase = Phase::Idle;
    double totalCashTransport = 0;
    double cashBeforeTransfer = 0;
    double cashAfterTransfer = 0;
    double transferDuration = 0;
    float legSpeed = 0;
    float skinEffective = 0;
    std::int32_t collect = 0;

    // The skin listener reaches the elevator through this, so a collectible that outlives the
    // elevator calls nothing.
    std::shared_ptr<Elevator*> self;

    // The manager and its skill's timers, stopped when the manager leaves.
    ManagerSeat seat;
    // Last, so the trip stops before anything it uses goes away.
    engine::SequenceHandle trip;
};
