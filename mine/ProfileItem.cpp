/*
 * Shows one manager of the roster and passes the row's button presses on to the Manager.
 * Initialize can run again and again on the same row, each time replacing the profile and
 * redrawing from it. Assign and Unassign change the shared profile themselves before calling the
 * roster, while Sell leaves the change to it.
 */
#include "mine/ProfileItem.h"

#include <utility>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "mine/Manager.h"
#include "mine/SkillTimer.h"

ProfileItem::ProfileItem(Manager& owner) : manager(owner) {
    sellButton.onClicked.push_back([this] { Sell(); });
    assignButton.onClicked.push_back([this] { Assign(); });
    unassignButton.onClicked.push_back([this] { Unassign(); });
    skillButton.onClicked.push_back([this] { ManagerSkill(); });
}

void ProfileItem::Initialize(std::shared_ptr<Profile> value) {
    profile = std::move(value);
    // A null profile also disarms the row, since each button handler tests for it before acting.
    if (!profile) return;
    Profile& p = *profile;
    sellButtonView.active = !p.assign;
    assignButtonView.active = !p.assign;
    unassignButtonView.active = p.assign;

    // An Expert shows its card's values at its level now.
    manager.RefreshShownValues(p);
    switch (p.experience) {
    case Experience::Junior:
        managerIcon = juniorBorderImage;
        experienceColor = juniorColorLabel;
        break;
    case Experience::Senior:
        managerIcon = seniorBorderImage;
        experienceColor = seniorColorLabel;
        break;
    case Experience::Executive:
        managerIcon = executiveBorderImage;
        experienceColor = executiveColorLabel;
        break;
    case Experience::Expert:
        managerIcon = superBorderImage;
        experienceColor = superColorLabel;
        break;
    }

    if (auto text = manager.SkillText(p)) skillNameLabel.text = std::move(*text);
    const bool expert = p.experience == Experience::Expert;
    managerAvatar = expert ? Manager::GetManagerAvatar(p.skill) : Manager::GetManagerAvatar(p.experience);
    experienceLabel.text = Manager::ExperienceName(p.experience);
    // This is the full length of a phase, not the time left: a maintain of 120 with a boost of 50
    // shows 180 seconds.
    skillTimeLabel.text = std::string(Constant::duration) +
                          Utilities::ConvertTime(SkillTimer::Duration(p.maintain, manager.ManagerBoostTime()));

    if (const engine::Clock* clock = manager.Clock()) Manager::RefreshCooldown(p, *clock);
    // Ready means neither recharging nor running: cooldown 0 with 5 seconds of maintain left gives
    // false.
    const bool enabled = p.cooldownRemaining > 0 ? false : p.maintainRemaining == 0;
    skillIcon = Manager::GetSkillSprite(p.skill, enabled, expert);
}

void ProfileItem::Assign() {
    if (!profile) return;
    // Switched off first, so the roster can reuse this very row for the manager's new place
    // instead of making another; the profile is kept alive through the move.
    const std::shared_ptr<Profile> moving = profile;
    transform.active = false;
    // The flag is set before the roster is called, so a row filled from this profile during the
    // call already offers unassign.
    moving->assign = true;
    manager.Assign(moving, moving->position);
}

void ProfileItem::Unassign() {
    if (!profile) return;
    // The local copy matters as in Assign: if the roster refills this row during the call, the
    // member points to another manager.
    const std::shared_ptr<Profile> moving = profile;
    transform.active = false;
    moving->assign = false;
    manager.Unassign(moving, moving->position);
}

void ProfileItem::Sell() {
    // Unlike the two moves, this keeps the row active and the profile unchanged, and hands over
    // the row along with the manager.
    if (profile) manager.SellConfirm(profile, this);
}

void ProfileItem::ManagerSkill() {
    if (!profile) return;
    const Profile& p = *profile;
    // The handler is wired whether or not the manager is assigned, so that is tested here too.
    if (p.cooldownRemaining > 0 || !p.assign || p.maintainRemaining > 0) return;
    skillIcon = Manager::GetSkillSprite(p.skill, false, p.experience == Experience::Expert);
    manager.FireSkill(p);
}
