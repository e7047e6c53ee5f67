#include "mine/MineShaft.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/Constant.h"
#include "core/Enums.h"
#include "core/Utilities.h"
#include "engine/KeyValueStore.h"
#include "mine/Manager.h"
#include "mine/MineHost.h"
#include "ui/Sound.h"

namespace {

// A tutorial past this step has shown the player the managers.
constexpr std::int32_t kTutorialManagerStep = 4;

// The neighbour-income multiplier: a value of 1 means no skill covers the shaft, so the first
// skill replaces it instead of adding to it, and the last one leaving brings it back to 1.
std::int32_t StoredBonus(std::int64_t n) {
    if (n < 2) return 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

MineShaft::MineShaft(MineHost& host_, engine::Vector3 position, const MineLayout::Shaft& layout)
    : host(host_), gatheringPoint(position + layout.gatheringPoint), exploitedPoint(position + layout.exploitedPoint),
      minerOffset(layout.minerOffset), seat(host_,
                                            {boostButton, boostButtonView, boostAura, timerLabel, targetManager,
                                             targetManagerFigure, managerNull, nullptr, skillSprite},
                                            SkillHooks()) {
    transform.position = position;
    managerButtonView.active = false;
    for (auto& arrow : levelUpArrows)
        arrow.active = false;
}

MineShaft::~MineShaft() = default;

void MineShaft::Check(const Properties& value, bool wholeRecord) {
    auto fail = [&](std::string_view field, std::string_view rule, auto number) {
        throw std::invalid_argument(
            fmt::format("MineShaft properties of floor {}: {} must be {}, got {}", value.floor, field, rule, number));
    };
    constexpr std::string_view positive = "finite and > 0";
    constexpr std::string_view notNegative = "finite and >= 0";
    if (value.miners < 0) fail("miners", ">= 0", value.miners);
    if (!std::isfinite(value.miningSpeed) || value.miningSpeed <= 0) fail("miningSpeed", positive, value.miningSpeed);
    if (!std::isfinite(value.workerCapacity) || value.workerCapacity < 0)
        fail("workerCapacity", notNegative, value.workerCapacity);
    if (!wholeRecord) return;
    if (!std::isfinite(value.walkingSpeed) || value.walkingSpeed <= 0)
        fail("walkingSpeed", positive, value.walkingSpeed);
    if (!std::isfinite(value.cash) || value.cash < 0) fail("cash", notNegative, value.cash);
}

void MineShaft::SetProperty(const Properties& value) {
    Check(value, true);
    properties = value;
}

void MineShaft::Initialize() {
    if (initialized) {
        throw std::logic_error(
            fmt::format("MineShaft::Initialize: the shaft of floor {} is already initialised", properties.floor));
    }
    Check(properties, true);
    initialized = true;

    if (!host.Rules().tutorialGates || host.Store().GetInt(Constant::tutorial).value_or(0) > kTutorialManagerStep)
        managerButtonView.active = true;

    AddMiners(properties.miners);

    cashLabel.text = Utilities::FormatCash(properties.cash);
    ShowLevel();

    levelButton.onClicked.push_back([this] {
        host.MineShaftPropertyDisplay(*this);
        host.GetSound().Play(Constant::popup);
    });
    managerButton.onClicked.push_back([this] {
        host.GetManager().ManagerPropertyDisplay(*this);
        host.GetSound().Play(Constant::popup);
    });
    appointButton.onClicked.push_back([this] { StartMining(); });

    mineShaftBoost.Refresh();
    // At scene start the managers are attached after the shafts, through ManagerAssign.
    seat.Initialize();
}

void MineShaft::AddMiners(std::int32_t count) {
    minerList.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (auto i = static_cast<std::int32_t>(minerList.size()); i < count; ++i) {
        engine::Vector3 position = gatheringPoint;
        position.x += static_cast<float>(i) * minerOffset;
        auto& miner = minerList.emplace_back(std::make_unique<Miner>(position));
        miner->Initialize(*this);
        IdleMiner();
    }
}

void MineShaft::ShowLevel() { levelLabel.text = fmt::format("{}{}", Constant::levelEnter, properties.level); }

void MineShaft::Upgrade(const Properties& value) {
    Check(value, false);
    properties.level = value.level;
    properties.miningSpeed = value.miningSpeed;
    properties.workerCapacity = value.workerCapacity;
    properties.totalExtraction = value.totalExtraction;
    if (value.miners > static_cast<std::int32_t>(minerList.size())) AddMiners(value.miners);
    // Miners are never taken away, so the count never drops below the miners standing here.
    properties.miners = std::max(value.miners, static_cast<std::int32_t>(minerList.size()));
    ShowLevel();
}

void MineShaft::CanUpgrade(bool, std::int32_t level) {
    levelUpArrows[0].active = level > 0;
    levelUpArrows[1].active = level > 9;
    levelUpArrows[2].active = level >= 50;
}

void MineShaft::SetCash(double cash) {
    if (!std::isfinite(cash)) {
        throw std::invalid_argument(
            fmt::format("MineShaft::SetCash on floor {}: the amount must be finite, got {}", properties.floor, cash));
    }
    properties.cash += cash;
    cashLabel.text = Utilities::FormatCash(properties.cash);
    // Miners added by an upgrade join a managed shaft with the next deposit.
    if (cash > 0 && seat.HasManager() && idleMiner > 0) StartMining();
}

void MineShaft::IdleMiner() {
    ++idleMiner;
    // Against the miners standing here, not the stored count: during an upgrade the new miners
    // are in the list before the count is stored.
    if (idleMiner == static_cast<std::int32_t>(minerList.size())) appointButton.Interactable(true);
}

void MineShaft::StartMining() {
    idleMiner = 0;
    appointButton.Interactable(false);
    // By index: a miner that sets off may not change the list, but stay safe if it ever does.
    // NOLINTNEXTLINE(modernize-loop-convert): a range-for would not survive the list growing.
    for (std::size_t i = 0; i < minerList.size(); ++i)
        if (minerList[i]->IsIdle()) minerList[i]->StartMining();
}

void MineShaft::CrateAnimation(bool value) {
    const std::string_view clip = value ? Constant::cratePour : Constant::crateNull;
    // Nobody plays the queue out in a headless run, and only its last clips can still be seen:
    // keep it short so a long session does not pile up clips.
    auto& queue = crateAnimation.queue;
    if (!queue.empty() && queue.back() == clip) return;
    crateAnimation.PlayQueued(std::string(clip));
    while (queue.size() > 2)
        queue.pop_front();
}

void MineShaft::BonusTotalExtraction(std::int32_t value) {
    const std::int32_t b = mineShaftBoost.bonusTotalExtraction;
    const std::int64_t n = b == 1 ? value : std::int64_t{b} + value;
    mineShaftBoost.bonusTotalExtraction = StoredBonus(n);
}

void MineShaft::RemoveBonusTotalExtraction(std::int32_t value) {
    const std::int32_t b = mineShaftBoost.bonusTotalExtraction;
    const std::int64_t n = (b == 1 ? std::int64_t{0} : std::int64_t{b}) - value;
    mineShaftBoost.bonusTotalExtraction = StoredBonus(n);
}

void MineShaft::ManagerAssign() {
    if (!seat.HasManager()) {
        throw std::logic_error(fmt::format(
            "MineShaft::ManagerAssign: the shaft of floor {} has no manager profile; set it first", properties.floor));
    }
    seat.Assign();
    StartMining();
}

void MineShaft::ManagerUnassign() {
    if (!seat.HasManager()) return;
    // Also puts the boost record back to neutral.
    seat.Unassign();
    // The miners see the manager gone when they reach the crate or their resting place.
}

void MineShaft::ManagerSkill() { seat.Fire(); }

ManagerSeat::Hooks MineShaft::SkillHooks() {
    ManagerSeat::Hooks hooks;
    hooks.applyEffect = [this] { ActiveSkill(); };
    hooks.removeEffect = [this] { EndSkillEffect(); };
    if (host.Rules().allSkills) {
        hooks.eachSecond = ManagerSeat::Payment{Skill::SpawnBonusCashEveryFiveSeconds, [this] { SpawnBonusCash(); }};
        hooks.atOnce = ManagerSeat::Payment{Skill::InstantBigBonusCash, [this] { BigBonusCash(); }};
        hooks.expertSkin = [](const Profile& profile) { return ManagerSeat::ExpertSkin(profile, Position::MineShaft); };
    }
    // The spawn skill's duration is its card's.
    hooks.effectBeforeDuration = true;
    return hooks;
}

void MineShaft::SpawnBonusCash() {
    // Straight to the player, every fifth second left and at the end.
    const Profile& manager = *seat.Profiles();
    if (manager.maintainRemaining % 5 == 0) host.SetCash(host.GetIdleCash() * manager.effective);
}

void MineShaft::BigBonusCash() {
    // Paid at once into the crate, which also sets resting miners of the shaft going.
    SetCash(properties.totalExtraction * seat.Profiles()->effective);
}

void MineShaft::ActiveSkill() {
    const Profile& manager = *seat.Profiles();
    const std::int32_t e = manager.effective;
    if (!host.Rules().Applies(static_cast<int>(manager.skill))) return;
    switch (manager.skill) {
    case Skill::UpgradeCost:
        mineShaftBoost.upgradeCost = e;
        host.CheckUpdateMineShaft();
        break;
    case Skill::MiningSpeed: mineShaftBoost.miningSpeed = e; break;
    case Skill::WalkingSpeed: mineShaftBoost.walkingSpeed = e; break;
    case Skill::WalkingSpeedAndMiningSpeed:
        mineShaftBoost.miningSpeed = e;
        mineShaftBoost.walkingSpeed = e;
        break;
    case Skill::MultiplyIncomesCurrentAboveBelowShafts: ApplyIncomeBonus(e); break;
    // The big bonus and the spawn skill pay from their own timers; skills of other stations do
    // nothing here.
    default: break;
    }
}

void MineShaft::ApplyIncomeBonus(std::int32_t value) {
    RemoveIncomeBonus();
    incomeBonus = value;
    BonusTotalExtraction(value);
    if (MineShaft* below = host.ShaftAt(properties.floor + 1)) below->BonusTotalExtraction(value);
    if (MineShaft* above = host.ShaftAt(properties.floor - 1)) above->BonusTotalExtraction(value);
}

void MineShaft::RemoveIncomeBonus() {
    if (incomeBonus == 0) return;
    const std::int32_t value = std::exchange(incomeBonus, 0);
    RemoveBonusTotalExtraction(value);
    // A shaft opened below while the skill ran was given the value too (the controller does it).
    if (MineShaft* below = host.ShaftAt(properties.floor + 1)) below->RemoveBonusTotalExtraction(value);
    if (MineShaft* above = host.ShaftAt(properties.floor - 1)) above->RemoveBonusTotalExtraction(value);
}

void MineShaft::EndSkillEffect() {
    // Neighbours' income skills still covering this shaft keep their share of the multiplier.
    const std::int32_t bonus = mineShaftBoost.bonusTotalExtraction;
    const bool hadDiscount = mineShaftBoost.upgradeCost != 0;
    mineShaftBoost.Refresh();
    mineShaftBoost.bonusTotalExtraction = bonus;
    RemoveIncomeBonus();
    if (hadDiscount || seat.Profiles()->skill == Skill::UpgradeCost) host.CheckUpdateMineShaft();
}
