#pragma once
// The timing rules every station's manager skill follows: how long an active phase lasts, how
// the saved timers catch up with the wall clock, and the recharge that ends with a ready skill.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "engine/Sequence.h"

namespace engine {
class Clock;
}

class Manager;

class SkillTimer {
public:
    // What a station shows of its manager's skill, and whether the station has counted the skill
    // as ready with the roster (so it is counted once and taken back once).
    struct View {
        engine::Transform& boostAura;
        engine::Transform& boostButtonView;
        engine::Label& timerLabel;
        bool& skillReady;
    };

    static constexpr std::string_view boostSound = "Boost";

    static bool IsReady(const Profile& profile) {
        return profile.cooldownRemaining == 0 && profile.maintainRemaining == 0;
    }
    static bool IsActive(const Profile& profile) {
        return profile.maintainRemaining > 0 && profile.cooldownRemaining == 0;
    }

    // Seconds an active phase lasts: `maintain` plus the whole part of `managerBoostTime` percent
    // of it, worked in single precision as the skill tower's balance was tuned (60 s at 33 % is
    // 79 s). A negative or non-finite extension adds nothing.
    static std::int32_t Duration(std::int32_t maintain, float managerBoostTime);

    // Brings the saved remaining times up to the wall clock when a station takes the manager:
    // both count from `skillTime`, the start of the last phase or cooldown. The active phase
    // counts from its plain `maintain`. A timer never comes back longer than it was saved: a
    // clock that stands before `skillTime` (set back by the player) counts as no time passed.
    static void CatchUp(Profile& profile, const engine::Clock& clock);

    // The recharge begins now.
    static void BeginCooldown(Profile& profile, const engine::Clock& clock);

    // The active phase: lights the aura and counts the seconds left down to 0, showing them once a
    // second. `eachSecond`, when set, runs after each second is counted: the skills that pay as
    // they go pay from it. What follows the phase (the effect taken off, the recharge) is the
    // station's.
    static engine::Sequence ActivePhase(std::shared_ptr<Profile> profile, View view,
                                        std::function<void()> eachSecond = {});

    // The recharge timer: shows the seconds left once a second, then shows the boost button,
    // clears the label and counts the skill as ready with the roster.
    static engine::Sequence Cooldown(std::shared_ptr<Profile> profile, View view, Manager& manager);

    static void ShowTime(engine::Label& label, std::int32_t seconds);
};
