#pragma once
// The manager's seat at a station: taking a manager on and letting it go, the figure it wears, and
// the life of its skill: firing, the active phase, the recharge, catching up with the wall clock
// when the manager comes back, the ready count with the roster, the timer label, the boost button
// and the aura. What a skill does to the station is the station's own, given as hooks.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "mine/SkillTimer.h"
#include "ui/GUIButton.h"

class MineHost;

class ManagerSeat {
public:
    // What the station shows of its manager. The station owns them (the front-end reads them
    // there); the seat writes them.
    struct Visuals {
        // Fires the skill; its view shows while the skill is ready.
        GUIButton& boostButton;
        engine::Transform& boostButtonView;
        // Lit while the skill runs.
        engine::Transform& boostAura;
        // The seconds left of the active phase or of the recharge.
        engine::Label& timerLabel;
        // The manager standing at the station and the skin it wears, and the empty chair.
        engine::Transform& targetManager;
        engine::Figure& figure;
        engine::Transform& managerNull;
        // Points new players at hiring a manager; nullptr at a station without one (a shaft).
        engine::Transform* tutorialArrow;
        // Asset name of the manager's skill icon.
        std::string& skillSprite;
    };

    // One of the station's skills that pays instead of boosting, and its payment.
    struct Payment {
        Skill skill;
        std::function<void()> pay;
    };

    // What the station's skills do; the seat decides when.
    struct Hooks {
        // Puts the skill's effect on the station: the skill fires, or the manager comes back while
        // its active phase still runs.
        std::function<void()> applyEffect;
        // Takes the effect off again: the active phase is over, or the manager leaves.
        std::function<void()> removeEffect;
        // Paid after each second of its active phase is counted; the phase ends with no effect to
        // take off.
        std::optional<Payment> eachSecond;
        // Paid once as it fires; the recharge starts at once, without an active phase.
        std::optional<Payment> atOnce;
        // The look of a manager whose grade has none of its own: the super skills of the station
        // each have theirs. Empty keeps the figure's current look.
        std::function<std::string(const Profile&)> expertSkin;
        // The effect goes on before the duration is taken, so a skill can take its duration from
        // its card (the shaft's do).
        bool effectBeforeDuration = false;
    };

    // The seat starts empty: no manager figure, no boost button, no aura.
    ManagerSeat(MineHost& host, Visuals visuals, Hooks hooks);
    // The button's handler and the timers point at the seat.
    ManagerSeat(const ManagerSeat&) = delete;
    ManagerSeat& operator=(const ManagerSeat&) = delete;
    ManagerSeat(ManagerSeat&&) = delete;
    ManagerSeat& operator=(ManagerSeat&&) = delete;

    const std::shared_ptr<Profile>& Profiles() const { return profile; }
    // Only stores the manager; Assign puts it to work.
    void SetProfiles(std::shared_ptr<Profile> value) { profile = std::move(value); }
    bool HasManager() const { return profile != nullptr; }

    // Wires the boost button and shows it when a manager is already set. Once, as the station
    // initialises.
    void Initialize();
    // Seats the manager given with SetProfiles (the station refuses the call without one): the
    // figure shows and the empty chair and the arrow hide, `shown` runs, the figure is dressed,
    // the skill's timers catch up with the wall clock and the running one starts again (an active
    // phase with its effect), and the boost button shows when the skill is ready.
    void Assign(const std::function<void()>& shown = {});
    // The manager leaves: the aura hides and the arrow shows, `leaving` runs, then the skill
    // ends (a ready skill leaves the ready count, the rest of an active phase becomes a full
    // recharge on the wall clock, the effect comes off), the manager is forgotten and the empty
    // chair shows.
    void Unassign(const std::function<void()>& leaving = {});
    // Fires the manager's ready skill; a skill that is not ready, or an empty seat, does nothing.
    void Fire();

    // The look of an Expert whose super skill belongs to the station kind `station`:
    // "managerExpert" and the skill's name. Empty for anyone else, who keeps the figure's look.
    static std::string ExpertSkin(const Profile& profile, Position station);

private:
    void Dress();
    // Catch the skill timers up with the wall clock and start the running one; stop them and turn
    // an active skill into a recharge.
    void RestoreSkill();
    void ReleaseSkill();
    void StopTimers();
    // An Expert takes what its skill uses from its card's level now (see
    // Manager::RefreshSkillValues), so a card levelled meanwhile strengthens it from this firing.
    void RefreshCardValue();
    void ApplyEffect();
    SkillTimer::View View() { return {visuals.boostAura, visuals.boostButtonView, visuals.timerLabel, skillReady}; }
    void StartPhase();
    void StartCooldown();
    // The timers of the active phases, one second per step: a boost that is taken off at the end,
    // and a skill that pays as it goes.
    engine::Sequence Boosting();
    engine::Sequence Paying();

    MineHost& host;
    Visuals visuals;
    Hooks hooks;
    std::shared_ptr<Profile> profile;
    // The skill was counted as ready with the roster and may fire.
    bool skillReady = false;

    // Last: the timers end before anything they use.
    engine::SequenceHandle cooldown;
    engine::SequenceHandle phase;
};
