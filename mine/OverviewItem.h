#pragma once
// One row of the overview popup: a station with its level, its production per second and its
// manager, with a button that fires the manager's skill.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Enums.h"
#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "ui/GUIButton.h"

class Manager;

class OverviewItem {
public:
    explicit OverviewItem(Manager& owner);
    // The skill button's handler points at the row.
    OverviewItem(const OverviewItem&) = delete;
    OverviewItem& operator=(const OverviewItem&) = delete;

    // Fills the row for the station of kind `position` at `level` producing `totalExtraction` per
    // second; `value` is its manager, or nullptr for a station nobody runs.
    void Initialize(std::shared_ptr<Profile> value, Position kind, double extraction, std::int32_t level);
    // Shows the skill as used; the activate-all button calls it on every row.
    void Active();
    // Fires the manager's ready skill, then lets the popup re-check its activate-all button.
    void ManagerSkill();

    const std::shared_ptr<Profile>& GetProfile() const { return profile; }
    Position GetPosition() const { return position; }

    // What the front-end draws. Asset names of the skill icon, the portrait and its border.
    std::string iconSkill;
    bool iconSkillShown = false;
    std::string managerIcon;
    std::string managerBorder;
    engine::Label title;
    engine::Label experience;
    std::string experienceColor;
    engine::Label duration;
    engine::Label effective;
    engine::Label totalExtraction;
    GUIButton skillButton;

    // Scene data: the grades' borders and name colours, and the empty portrait.
    std::string juniorBorder = "borderJunior";
    std::string seniorBorder = "borderSenior";
    std::string executiveBorder = "borderExecutive";
    std::string superBorder = "borderSuper";
    std::string managerNull = "managerNull";
    std::string juniorColor = "#FFFFFFFF";
    std::string seniorColor = "#5CEC1FFF";
    std::string executiveColor = "#1FA5ECFF";
    std::string superColor = "#EC1F9BFF";

private:
    Manager& manager;
    std::shared_ptr<Profile> profile;
    Position position = Position::Elevator;
};
