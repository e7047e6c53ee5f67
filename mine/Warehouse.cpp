/*
 * Sends transporters from the gathering point to the elevator's storage, turns what they bring
 * back into the player's cash, and lets a manager's skills alter that work. Transporters report
 * back through Cash and IdleTransporter, which together with StartTransport keep the count of
 * resting workers; that count decides when the appoint button lights and whether a delivery under
 * a manager sends the others out again. Skills arrive through hooks given to the seat at
 * construction and act on the boost record, the piglet's timer or the elevator's stored ore. The
 * properties must be set before Initialize, because the number of transporters to hire is read
 * there.
 */
#include "mine/Warehouse.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "engine/KeyValueStore.h"
#include "features/Boost.h"
#include "features/JumpCash.h"
#include "features/PigletGift.h"
#include "features/SkillBuilder.h"
#include "mine/Elevator.h"
#include "mine/Manager.h"
#include "mine/MineHost.h"
#include "ui/Sound.h"

Warehouse::Warehouse(MineHost& host_, Elevator& elevator_, const MineLayout::Warehouse& layout_)
    : host(host_), elevator(elevator_), layout(layout_),
      seat(host_,
           {boostButton, boostButtonView, boostAura, timerLabel, targetManager, managerFigure, managerNull,
            &tutorialArrow, skillSprite},
           SkillHooks()) {
    // The scene opens without a manager.
    tutorialArrow.active = false;
    for (auto& arrow : levelUpArrows)
        arrow.active = false;
}

// The transporters' trips end before anything they point at goes.
Warehouse::~Warehouse() { transporterList.clear(); }

void Warehouse::Initialize() {
    // A second run would add every click handler again, so one tap would open a popup twice.
    if (initialized) throw std::logic_error("Warehouse::Initialize: the warehouse is already initialised");
    initialized = true;
    transporterList.clear();
    idleTransporter = 0;
    // Where the tutorial gates apply, a player at saved step 2 or lower starts with no
    // transporters at all; SetTransporter can still add them later.
    if (!host.Rules().tutorialGates || host.Store().GetInt(Constant::tutorial, 0) > 2)
        SetTransporter(properties.transporter);

    ShowLevel();
    levelButton.onClicked.emplace_back([this] {
        host.WarehousePropertyDisplay();
        host.GetSound().Play(Constant::popup);
    });
    managerButton.onClicked.emplace_back([this] {
        host.GetManager().ManagerPropertyDisplay(*this);
        host.GetSound().Play(Constant::popup);
    });
    appointButton.onClicked.emplace_back([this] { StartTransport(); });

    warehouseBoost.Refresh();
    seat.Initialize();
}

void Warehouse::SetTransporter(std::int32_t transporters) {
    // Counting starts at the number already hired, so an equal or lower request adds nothing. Each
    // newcomer rests one offset further left: with the gathering point at x 5 and an offset of
    // 0.5, the third stands at x 4.
    for (auto i = static_cast<std::int32_t>(transporterList.size()); i < transporters; ++i) {
        engine::Vector3 position = layout.gatheringPoint;
        position.x -= static_cast<float>(i) * layout.transporterOffset;
        auto& transporter = transporterList.emplace_back(std::make_unique<Transporter>(host, position));
        transporter->Initialize(elevator, *this);
        IdleTransporter();
    }
}

void Warehouse::Cash(double cash) {
    // A NaN or an infinity added to the balance would stay in it through every later payment, so
    // it is stopped before any cash moves.
    if (!std::isfinite(cash))
        throw std::invalid_argument(fmt::format("Warehouse::Cash: the unload {} is not a finite amount", cash));
    const float m = host.GetBoost().BoostEffective();
    const float p = host.GetSkillBuilder().Property.productionAllMine;
    // The skill tower's share is a percentage and the boost multiplies the result: an unload of
    // 200 with a share of 50 and a boost of 2 pays (100 + 200) * 2 = 600, while the floating text
    // shows 400.
    host.SetCash((static_cast<double>(p) * cash / 100 + cash) * static_cast<double>(m));
    // The floating text shows what the boost added to the delivery, not the skill tower's share.
    if (cash > 0 && m > 1)
        host.GetJumpCash().Spawn(layout.jumpCashPoint, Utilities::FormatCash(static_cast<double>(m) * cash));
    if (HasManager() && idleTransporter > 0) StartTransport();
}

void Warehouse::IdleTransporter() {
    ++idleTransporter;
    // The button lights only when the whole crew rests. If two are on a trip and a third is hired,
    // the count is 1 of 3 and the button stays off until the others report.
    if (idleTransporter == static_cast<std::int32_t>(transporterList.size())) appointButton.Interactable(true);
}

void Warehouse::StartTransport() {
    // Zero is right for the whole crew, since every transporter still resting is sent out just
    // below. Those already on a trip are skipped and report again when they come to rest.
    idleTransporter = 0;
    appointButton.Interactable(false);
    for (auto& transporter : transporterList)
        if (transporter->IsIdle()) transporter->StartTransport();
}

void Warehouse::CanUpgrade(bool value, std::int32_t level) {
    levelButton.Interactable(value);
    // 1 to 9 affordable levels show one arrow, 10 to 49 two, and 50 or more three.
    levelUpArrows[0].active = level > 0;
    levelUpArrows[1].active = level > 9;
    levelUpArrows[2].active = level >= 50;
}

void Warehouse::Upgrade(const Properties& value) {
    properties.level = value.level;
    properties.loadingSpeed = value.loadingSpeed;
    properties.loadPerTransporter = value.loadPerTransporter;
    properties.totalTransportation = value.totalTransportation;
    // Only growth is acted on: a lower count is ignored and the recorded number stays, as
    // transporters are never taken away.
    if (value.transporter > properties.transporter) {
        SetTransporter(value.transporter);
        properties.transporter = value.transporter;
    }
    ShowLevel();
}

void Warehouse::ManagerAssign() {
    if (!seat.HasManager()) throw std::logic_error("Warehouse::ManagerAssign: no manager profile was set");
    seat.Assign([this] {
        if (onManagerAssign) onManagerAssign();
    });
    StartTransport();
}

void Warehouse::ManagerUnassign() {
    seat.Unassign();
    // Puts the multipliers back to neutral, so a skill that was still running does not outlast its
    // manager.
    warehouseBoost.Refresh();
    // Transporters on a trip see the empty chair when they next look, finish and rest.
}

void Warehouse::ManagerSkill() { seat.Fire(); }

// Called from the constructor's initialiser list, so it may use only members set up before the
// seat, such as host. The callbacks just capture this and do their work when the seat calls them.
ManagerSeat::Hooks Warehouse::SkillHooks() {
    ManagerSeat::Hooks hooks;
    hooks.applyEffect = [this] { ActiveSkill(); };
    hooks.removeEffect = [this] { EndSkillEffect(); };
    if (host.Rules().allSkills) {
        hooks.eachSecond = ManagerSeat::Payment{Skill::InstantCashToWarehousePerSeconds, [this] { InstantCash(); }};
        hooks.expertSkin = [](const Profile& profile) { return ManagerSeat::ExpertSkin(profile, Position::Warehouse); };
    }
    return hooks;
}

void Warehouse::InstantCash() {
    const double stored = elevator.Property().cash;
    if (stored <= 0) return;
    // What one second can move, capped by the stock: a loading speed of 100 with 2 transporters
    // and an effect of 5 allows 1000, but only 300 moves if 300 is stored.
    const double amount = properties.loadingSpeed * properties.transporter * seat.Profiles()->effective;
    const double moved = std::min(stored, amount);
    // Paid like an unload, with the income multipliers.
    if (moved > 0) {
        // Taken from the storage before it is paid, because Cash may send resting transporters to
        // that same storage.
        elevator.SetCash(-moved);
        Cash(moved);
    }
}

void Warehouse::ActiveSkill() {
    const Profile& manager = *seat.Profiles();
    const std::int32_t e = manager.effective;
    // A skill that the rules of this mine leave out changes nothing, even though the seat has
    // fired it.
    if (!host.Rules().Applies(static_cast<int>(manager.skill))) return;
    switch (manager.skill) {
    case Skill::UpgradeCost:
        warehouseBoost.upgradeCost = e;
        host.CheckUpdateWarehouse();
        break;
    case Skill::WalkingSpeed: warehouseBoost.walkingSpeed = e; break;
    case Skill::LoadingSpeed: warehouseBoost.loadingSpeed = e; break;
    case Skill::LoadExpansion: warehouseBoost.loadExpansion = e; break;
    case Skill::WalkingSpeedAndLoadingSpeed:
        warehouseBoost.loadingSpeed = e;
        warehouseBoost.walkingSpeed = e;
        break;
    case Skill::GiftPigAppearRate: host.GetPigletGift().SetReduceTime(e); break;
    // The instant cash skill pays from its own timer; skills of other stations do nothing.
    default: break;
    }
}

void Warehouse::EndSkillEffect() {
    // Read before Refresh wipes it. The price check below has to come after Refresh, so that it
    // sees the full price again.
    const bool hadDiscount = warehouseBoost.upgradeCost != 0;
    warehouseBoost.Refresh();
    const Skill skill = seat.Profiles()->skill;
    if (hadDiscount || skill == Skill::UpgradeCost) host.CheckUpdateWarehouse();
    if (skill == Skill::GiftPigAppearRate) host.GetPigletGift().SetReduceTime(0);
}

void Warehouse::ShowLevel() { levelLabel.text = fmt::format("{}{}", Constant::levelEnter, properties.level); }
