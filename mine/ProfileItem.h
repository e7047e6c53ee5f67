#pragma once
// One row of the manager popup: a hired manager's portrait, grade, skill and duration, with the
// buttons that assign, unassign or sell it and the one that fires its skill.

#include <memory>
#include <string>

#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "ui/GUIButton.h"

class Manager;

class ProfileItem {
public:
    // The roster that owns the row and carries out what its buttons ask. Rows are pooled by the
    // roster and reused for whichever manager is listed next.
    explicit ProfileItem(Manager& owner);
    // The buttons' handlers point at the row.
    ProfileItem(const ProfileItem&) = delete;
    ProfileItem& operator=(const ProfileItem&) = delete;

    // Fills the row for `profile`: the buttons its place in the roster allows, the grade's look,
    // the skill text, the duration with the skill tower's extension and the skill icon.
    void Initialize(std::shared_ptr<Profile> value);
    // The row's buttons. Assign and Unassign take the row out of its area: the roster lists the
    // manager again in its new area, with this row or another.
    void Assign();
    void Unassign();
    void Sell();
    // Fires the skill of an assigned manager whose skill is ready; otherwise nothing happens.
    void ManagerSkill();

    const std::shared_ptr<Profile>& GetProfile() const { return profile; }

    // What the front-end draws. The row is listed while `transform.active`.
    engine::Transform transform;
    // Asset names of the skill icon, the grade's border and the portrait.
    std::string skillIcon;
    std::string managerIcon;
    std::string managerAvatar;
    engine::Label skillTimeLabel;
    engine::Label skillNameLabel;
    engine::Label experienceLabel;
    // The colour of the grade's name.
    std::string experienceColor;
    // Unassigned rows show sell and assign, an assigned row only unassign.
    GUIButton sellButton;
    GUIButton assignButton;
    GUIButton unassignButton;
    GUIButton skillButton;
    engine::Transform sellButtonView;
    engine::Transform assignButtonView;
    engine::Transform unassignButtonView;

    // Scene data: the border picture and the name colour of each grade.
    std::string juniorBorderImage = "borderJunior";
    std::string seniorBorderImage = "borderSenior";
    std::string executiveBorderImage = "borderExecutive";
    std::string superBorderImage = "borderSuper";
    std::string juniorColorLabel = "#FFFFFFFF";
    std::string seniorColorLabel = "#5CEC1FFF";
    std::string executiveColorLabel = "#1FA5ECFF";
    std::string superColorLabel = "#EC1F9BFF";

private:
    Manager& manager;
    std::shared_ptr<Profile> profile;
};
