/*
 * Keeps the two countdowns of a manager's skill, maintainRemaining for the active phase and
 * cooldownRemaining for the recharge. CatchUp corrects them after time away, BeginCooldown loads
 * the recharge, and the sequences ActivePhase and Cooldown count them down in the profile itself.
 * A sequence shares ownership of the profile, but View holds references, so the station's objects
 * must outlive a running sequence.
 */
#include "mine/SkillTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "mine/Manager.h"

namespace {

std::int32_t ClampToInt32(double value) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(value > 0)) return 0;
    // Converting a double beyond the int32 range is undefined, so large values are capped before
    // the cast.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// What is left of `length` seconds after `passed` of them, never below 0 and never more than
// the timer still had.
std::int32_t Left(std::int32_t length, std::int32_t passed, std::int32_t had) {
    // With length 60, 20 passed and 50 saved, 40 are left; had only 30 been saved, the result
    // would stay 30.
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{length} - passed);
    return static_cast<std::int32_t>(std::min<std::int64_t>(left, had));
}

} // namespace

std::int32_t SkillTimer::Duration(std::int32_t maintain, float managerBoostTime) {
    const std::int32_t base = std::max(maintain, 0);
    if (!std::isfinite(managerBoostTime) || managerBoostTime <= 0) return base;
    // The fraction is dropped: 45 seconds at 10 percent extend by 4.5, counted as 4, giving 49.
    const float extension = managerBoostTime * static_cast<float>(base) / 100.0F;
    const std::int64_t total = std::int64_t{base} + ClampToInt32(static_cast<double>(extension));
    return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

void SkillTimer::CatchUp(Profile& profile, const engine::Clock& clock) {
    // Without a stamp there is no moment to count from, so the saved counters stand.
    if (profile.skillTime.empty()) return;
    const std::int32_t passed = std::max(0, Utilities::GetOfflineTime(profile.skillTime, clock));
    // Remembered before the next line can bring the counter to 0; the check at the end needs to
    // know that a recharge ended just now.
    const bool recharging = profile.cooldownRemaining > 0;
    if (recharging) profile.cooldownRemaining = Left(profile.cooldown, passed, profile.cooldownRemaining);
    if (profile.maintainRemaining > 0)
        profile.maintainRemaining = Left(profile.maintain, passed, profile.maintainRemaining);
    // The big bonus is paid when it fires and has no active phase: once its recharge is over
    // there is nothing left to run, and the skill is ready.
    if (profile.skill == Skill::InstantBigBonusCash && recharging && profile.cooldownRemaining == 0)
        profile.maintainRemaining = 0;
}

void SkillTimer::BeginCooldown(Profile& profile, const engine::Clock& clock) {
    // The counter and the stamp belong together, because CatchUp measures the recharge from
    // skillTime.
    profile.cooldownRemaining = std::max(profile.cooldown, 0);
    profile.skillTime = clock.Now().ToText();
}

engine::Sequence SkillTimer::ActivePhase(std::shared_ptr<Profile> profile, View view,
                                         std::function<void()> eachSecond) {
    view.boostAura.active = true;
    // The caller sets maintainRemaining beforehand; at 0 the phase ends at once, without a wait.
    while (profile->maintainRemaining > 0) {
        ShowTime(view.timerLabel, profile->maintainRemaining);
        co_await engine::Wait(1.0);
        --profile->maintainRemaining;
        // Runs after the decrement, so a phase of 3 seconds calls it with 2, 1 and 0 left.
        if (eachSecond) eachSecond();
    }
}

engine::Sequence SkillTimer::Cooldown(std::shared_ptr<Profile> profile, View view, Manager& manager) {
    view.boostAura.active = false;
    while (profile->cooldownRemaining > 0) {
        ShowTime(view.timerLabel, profile->cooldownRemaining);
        co_await engine::Wait(1.0);
        --profile->cooldownRemaining;
    }
    // IsReady wants both counters at 0, and this skill has no active phase to run its own down.
    if (profile->skill == Skill::InstantBigBonusCash) profile->maintainRemaining = 0;
    view.boostButtonView.active = true;
    view.timerLabel.text.clear();
    // The flag is a reference to the station's own, so a skill already counted is not counted
    // again.
    if (!view.skillReady) {
        view.skillReady = true;
        manager.ActiveManager(1);
    }
}

void SkillTimer::ShowTime(engine::Label& label, std::int32_t seconds) { label.text = Utilities::ConvertTime(seconds); }
