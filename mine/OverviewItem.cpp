/*
 * Turns a station and its manager's Profile into the texts and asset names of one row, and lets
 * the row's button fire the skill. Initialize writes the station texts first, then stops for a
 * station without a manager or brings the profile's shown values and timers up to date before
 * reading them. The button leads to ManagerSkill, which checks the profile and hands it to the
 * Manager. The icon is a stored name, so it changes only when one of these methods sets it again.
 */
#include "mine/OverviewItem.h"

#include <utility>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "mine/Manager.h"

OverviewItem::OverviewItem(Manager& owner) : manager(owner) {
    skillButton.onClicked.push_back([this] { ManagerSkill(); });
}

void OverviewItem::Initialize(std::shared_ptr<Profile> value, Position kind, double extraction, std::int32_t level) {
    profile = std::move(value);
    position = kind;
    // A kind other than Elevator or Warehouse is titled as a mine shaft.
    const std::string_view station = kind == Position::Elevator    ? Constant::elevator
                                     : kind == Position::Warehouse ? Constant::warehouse
                                                                   : Constant::mineShaft;
    title.text = std::string(station) + std::string(Constant::levelSpace) + std::to_string(level);
    totalExtraction.text = Utilities::FormatCash(extraction) + std::string(Constant::perSeconds);

    // Everything past this block dereferences the profile, so a station nobody runs is finished
    // here.
    if (!profile) {
        managerBorder = juniorBorder;
        managerIcon = managerNull;
        iconSkillShown = false;
        experience.text = Constant::noManagerAssign;
        return;
    }
    Profile& p = *profile;
    // An Expert shows its card's values at its level now.
    manager.RefreshShownValues(p);
    switch (p.experience) {
    case Experience::Junior:
        managerBorder = juniorBorder;
        experienceColor = juniorColor;
        break;
    case Experience::Senior:
        managerBorder = seniorBorder;
        experienceColor = seniorColor;
        break;
    case Experience::Executive:
        managerBorder = executiveBorder;
        experienceColor = executiveColor;
        break;
    case Experience::Expert:
        managerBorder = superBorder;
        experienceColor = superColor;
        break;
    }
    const bool expert = p.experience == Experience::Expert;
    // An Expert's portrait follows its skill, the other grades share one portrait per grade.
    managerIcon = expert ? Manager::GetManagerAvatar(p.skill) : Manager::GetManagerAvatar(p.experience);
    experience.text = Manager::ExperienceName(p.experience);
    // Comes before the icon is picked, because the ready test below reads both counters.
    if (const engine::Clock* clock = manager.Clock()) Manager::RefreshCooldown(p, *clock);
    iconSkillShown = true;
    iconSkill = Manager::GetSkillSprite(p.skill, p.cooldownRemaining == 0 && p.maintainRemaining == 0, expert);
    // The overview quotes the configured duration, without the skill tower's extension.
    duration.text = std::string(Constant::duration) + Utilities::ConvertTime(p.maintain);
    if (auto text = manager.SkillText(p)) effective.text = std::move(*text);
}

void OverviewItem::Active() {
    // Only the picture changes here: nothing is fired and no timer is touched.
    if (profile && profile->cooldownRemaining <= 0)
        iconSkill = Manager::GetSkillSprite(profile->skill, false, profile->experience == Experience::Expert);
}

void OverviewItem::ManagerSkill() {
    if (!profile) return;
    const Profile& p = *profile;
    // Both timers must be at rest: a cooldown of 0 with 12 seconds of active phase left still
    // returns here.
    if (p.cooldownRemaining > 0 || !p.assign || p.maintainRemaining > 0) return;
    iconSkill = Manager::GetSkillSprite(p.skill, false, p.experience == Experience::Expert);
    manager.FireSkill(p);
    manager.CheckActiveAll();
}
