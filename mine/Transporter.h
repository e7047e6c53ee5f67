#pragma once
// One worker of the warehouse: walks to the top of the elevator, loads ore from its top storage,
// carries it back and hands it to the warehouse to be paid out.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"

class Elevator;
class MineHost;
class Warehouse;

class Transporter {
public:
    // Where the transporter is in its trip, for the front-end and the simulation report.
    enum class Phase : std::uint8_t { Resting, WalkingToElevator, Loading, WalkingBack, Unloading, WalkingToRest };
    static std::string_view PhaseName(Phase phase);

    // The picture of the carried ore for one mine's mineral.
    struct MineralSprite {
        std::string sprite;
        Mineral mineral = Mineral::Gold;
    };
    // The ore pictures the game ships with, one per mineral.
    static std::vector<MineralSprite> DefaultMineralSprites();

    // The transporter comes into being at its resting place.
    Transporter(MineHost& host, engine::Vector3 position);
    ~Transporter();
    Transporter(const Transporter&) = delete;
    Transporter& operator=(const Transporter&) = delete;
    Transporter(Transporter&&) = delete;
    Transporter& operator=(Transporter&&) = delete;

    // Joins the two stations, dresses the carried ore for the mine and puts on the equipped skin.
    // Both stations must outlive the transporter.
    void Initialize(Elevator& elevator, Warehouse& warehouse);
    void ChangeSkin(std::int32_t skinID);
    // Leaves the resting place for a trip (and, under a manager, for every trip after it).
    void StartTransport();
    bool IsIdle() const { return isIdle; }
    // Plays a clip; a walk also sets the walking speed, so a skill speeds up picture and feet alike.
    void Animate(std::string_view clip, float speed);

    Phase CurrentPhase() const { return phase; }
    engine::Vector3 RestingPosition() const { return restingPosition; }
    float SkinEffective() const { return skinEffective; }
    float WalkingSpeed() const { return walkingSpeed; }
    // The last loading wait at the elevator, in seconds.
    float LoadingTime() const { return loadingTime; }
    // The load of the trip under way (0 when it found the top storage empty).
    double TotalCashTransfer() const { return totalCashTransfer; }
    double CashBeforeTransfer() const { return cashBeforeTransfer; }
    double CashAfterTransfer() const { return cashAfterTransfer; }

    // Scene state the front-end draws. The transform carries the position and is turned round
    // (yaw) to face the walking direction.
    engine::Transform transform;
    engine::Animator animator;
    engine::Figure figure;
    // The amount carried, shown above the figure with the cash icon.
    engine::Label cashLabel;
    bool cashIconVisible = false;
    // The ore object on the transporter's back, and the picture it shows.
    bool carryingOreVisible = false;
    std::string mineralPicture;
    // Scene data: change before Initialize to dress a mine differently.
    std::vector<MineralSprite> mineralSprite = DefaultMineralSprites();

private:
    engine::Sequence Transport();
    engine::Walk WalkTo(engine::Vector3 target);
    // Seconds to move `amount` of ore at the current loading rate; 0 where the rate is not a
    // positive number, so bad balance data or a zero skin never stalls or poisons the trip.
    double LoadingWait(double amount) const;

    MineHost& host;
    Elevator* elevator = nullptr;
    Warehouse* warehouse = nullptr;
    engine::Vector3 gatheringPoint;
    engine::Vector3 exploitedPoint;
    engine::Vector3 restingPosition;
    float skinEffective = 0;
    float walkingSpeed = 0;
    float loadingTime = 0;
    bool isIdle = true;
    Phase phase = Phase::Resting;
    double totalCashTransfer = 0;
    double cashBeforeTransfer = 0;
    double cashAfterTransfer = 0;
    // The skin listener stays registered with the collectibles after the transporter is gone;
    // it checks this token first so it never reaches a destroyed transporter.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    engine::SequenceHandle trip;
};
