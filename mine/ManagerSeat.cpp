/*
 * Carries one manager's skill through ready, active phase and recharge for as long as the manager
 * is seated. Seating catches the stored seconds up with the clock and resumes whichever timer
 * still runs; firing starts the active phase, whose coroutine starts the recharge when it ends,
 * while an at-once payment goes straight to the recharge. The skillReady flag is shared with those
 * coroutines through View(), and here it changes together with the roster's ready count.
 * SetProfiles must come before Assign, which dereferences the profile without a check.
 */
#include "mine/ManagerSeat.h"

#include <utility>

#include <fmt/format.h>

#include "core/ManagerCards.h"
#include "engine/DateTime.h"
#include "features/SkillBuilder.h"
#include "mine/Manager.h"
#include "mine/MineHost.h"
#include "ui/Sound.h"

namespace {

// The ordinary grades wear the same figures at every station; the Experts have none of their own.
const char* GradeSkin(Experience experience) {
    switch (experience) {
    case Experience::Junior: return "manager3";
    case Experience::Senior: return "manager2";
    case Experience::Executive: return "manager1";
    case Experience::Expert: break;
    }
    // Null sends Dress to the station's expertSkin hook instead.
    return nullptr;
}

} // namespace

ManagerSeat::ManagerSeat(MineHost& host_, Visuals visuals_, Hooks hooks_)
    : host(host_), visuals(visuals_), hooks(std::move(hooks_)) {
    visuals.targetManager.active = false;
    visuals.boostButtonView.active = false;
    visuals.boostAura.active = false;
}

void ManagerSeat::Initialize() {
    visuals.boostButton.onClicked.push_back([this] { Fire(); });
    visuals.boostButtonView.active = profile != nullptr;
}

void ManagerSeat::Assign(const std::function<void()>& shown) {
    visuals.targetManager.active = true;
    visuals.managerNull.active = false;
    if (visuals.tutorialArrow) visuals.tutorialArrow->active = false;
    if (shown) shown();
    Dress();
    RestoreSkill();
    // Read after RestoreSkill, because catching up with the clock can change whether the skill is
    // ready.
    visuals.boostButtonView.active = SkillTimer::IsReady(*profile);
}

void ManagerSeat::Unassign(const std::function<void()>& leaving) {
    visuals.boostAura.active = false;
    if (visuals.tutorialArrow) visuals.tutorialArrow->active = true;
    if (leaving) leaving();
    // ReleaseSkill still reads the profile, so it has to run before the reset; an empty seat skips
    // it.
    if (profile) ReleaseSkill();
    profile.reset();
    visuals.timerLabel.text.clear();
    visuals.managerNull.active = true;
    visuals.boostButtonView.active = false;
    visuals.targetManager.active = false;
}

void ManagerSeat::Dress() {
    if (const char* grade = GradeSkin(profile->experience)) {
        visuals.figure.skin = grade;
    } else if (std::string skin = hooks.expertSkin(*profile); !skin.empty()) {
        visuals.figure.skin = std::move(skin);
    }
    ++visuals.figure.poseResets;
}

void ManagerSeat::Fire() {
    // Requiring skillReady pairs the -1 below with an earlier +1, so a repeated click cannot lower
    // the roster's count twice.
    if (!profile || !skillReady || !SkillTimer::IsReady(*profile)) return;
    visuals.boostButtonView.active = false;
    skillReady = false;
    host.GetManager().ActiveManager(-1);
    // The refresh inside ApplyEffect can rewrite profile->maintain, which the duration below is
    // computed from; stations without the flag use the value held before the refresh.
    if (hooks.effectBeforeDuration) ApplyEffect();
    profile->maintainRemaining =
        SkillTimer::Duration(profile->maintain, host.GetSkillBuilder().Property.managerBoostTime);
    profile->skillTime = host.GetClock().Now().ToText();
    if (!hooks.effectBeforeDuration) ApplyEffect();
    if (hooks.atOnce && profile->skill == hooks.atOnce->skill) {
        hooks.atOnce->pay();
        SkillTimer::BeginCooldown(*profile, host.GetClock());
        StartCooldown();
    } else {
        StartPhase();
    }
    host.GetSound().Play(SkillTimer::boostSound);
}

void ManagerSeat::RefreshCardValue() { host.GetManager().RefreshSkillValues(*profile); }

std::string ManagerSeat::ExpertSkin(const Profile& profile, Position station) {
    if (profile.experience != Experience::Expert || !manager_cards::IsSuperSkill(profile.skill) ||
        manager_cards::PositionOf(profile.skill) != station)
        return {};
    return fmt::format("managerExpert{}", enums::Name(profile.skill));
}

// Refreshing first lets the station's hook work with the card's current values. Paying skills come
// through here as well.
void ManagerSeat::ApplyEffect() {
    RefreshCardValue();
    hooks.applyEffect();
}

void ManagerSeat::StartPhase() {
    if (hooks.eachSecond && profile->skill == hooks.eachSecond->skill)
        phase = host.GetScheduler().Start(Paying());
    else
        phase = host.GetScheduler().Start(Boosting());
}

void ManagerSeat::StartCooldown() {
    cooldown = host.GetScheduler().Start(SkillTimer::Cooldown(profile, View(), host.GetManager()));
}

engine::Sequence ManagerSeat::Boosting() {
    co_await SkillTimer::ActivePhase(profile, View());
    hooks.removeEffect();
    SkillTimer::BeginCooldown(*profile, host.GetClock());
    StartCooldown();
}

engine::Sequence ManagerSeat::Paying() {
    co_await SkillTimer::ActivePhase(profile, View(), hooks.eachSecond->pay);
    SkillTimer::BeginCooldown(*profile, host.GetClock());
    StartCooldown();
}

void ManagerSeat::StopTimers() {
    cooldown.Stop();
    phase.Stop();
}

void ManagerSeat::RestoreSkill() {
    // Seating again while a timer runs would otherwise leave the old coroutine going beside the
    // new one.
    StopTimers();
    visuals.skillSprite = Manager::GetSkillSprite(profile->skill, true, profile->experience == Experience::Expert);
    SkillTimer::CatchUp(*profile, host.GetClock());
    if (profile->cooldownRemaining > 0) {
        StartCooldown();
    } else if (profile->maintainRemaining > 0) {
        // The effect goes back on, but maintainRemaining is not recomputed: a phase with 12
        // seconds left resumes with 12.
        ApplyEffect();
        StartPhase();
    } else if (!skillReady) {
        // Two Assign calls in a row with a ready skill add 1 to the count, not 2.
        skillReady = true;
        host.GetManager().ActiveManager(1);
    }
}

void ManagerSeat::ReleaseSkill() {
    // The timers stop first, so none outlives the manager's stay.
    StopTimers();
    if (skillReady) {
        skillReady = false;
        host.GetManager().ActiveManager(-1);
    }
    // The rest of an active phase is lost; a full recharge starts on the wall clock.
    if (SkillTimer::IsActive(*profile)) {
        SkillTimer::BeginCooldown(*profile, host.GetClock());
        // Left at 30, say, it would make RestoreSkill resume the lost phase once the recharge had
        // run out.
        profile->maintainRemaining = 0;
    }
    // Runs whether or not an effect is on, so the station's hook must accept being called with
    // nothing to remove.
    hooks.removeEffect();
}
