/*
 * Gives script steps one interface to whichever mine is open, the main one or a mission's.
 * ScriptMine::Of picks the adapter from the app's current state. Calls both mines share go through
 * the base class to the host references, while the two subclasses cover what differs, such as
 * buying a shaft or the back key. The adapters own nothing and refer to live game objects, so one
 * must not be kept after its scene is gone.
 */
#include "cli/ScriptMine.h"

#include "core/MissionConfiguration.h"
#include "core/Setting.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "mine/Manager.h"
#include "modes/MissionScene.h"

namespace cli {

namespace {

// The skill's strength and timings are the balance's, as a hired Junior's would be.
template <class Balance> void JuniorValues(const Balance& balance, Profile& profile) {
    // A skill without a Junior entry leaves the profile's values as they were. Being a template,
    // this serves both the main setting and the mission configuration, which need only share
    // FindSkillEffective.
    if (const auto* values = balance.FindSkillEffective(profile.skill, Experience::Junior)) {
        profile.cooldown = values->cooldown;
        profile.maintain = values->maintain;
        profile.effective = values->effective;
    }
}

// Adapter for the main mine. The one controller is passed to the base as both station host and
// roster host, so shared calls and those made here act on the same object.
class MainMine final : public ScriptMine {
public:
    MainMine(Controller& controller_, const Setting& setting_)
        : ScriptMine(controller_, controller_, controller_.Upgrades()), controller(controller_), setting(setting_) {}

    std::string_view Name() const override { return "the main mine"; }
    double GetCash() const override { return controller.GetCash(); }
    // Through the button where it can be pressed, as a player does, so the tutorial sees it.
    void UnlockShaft() override {
        if (controller.unlockButton.IsInteractable()) {
            controller.unlockButton.Click(false);
        } else {
            // Buys directly with cash, so a step does not depend on the button being pressable at
            // that moment.
            controller.UnlockMineShaftWithCash();
        }
    }
    void CloseAllPopup() override { controller.CloseAllPopup(); }
    void BackKey() override { controller.GetGraphic().BackKey(); }
    void GiveJuniorValues(Profile& profile) const override { JuniorValues(setting, profile); }

private:
    Controller& controller;
    const Setting& setting;
};

// Adapter for a mission's mine. It holds the scene and not just its controller, because the back
// key goes to the mission's graphic and the skill values come from the mission's configuration.
class MissionMine final : public ScriptMine {
public:
    explicit MissionMine(mission::Scene& scene_)
        : ScriptMine(scene_.controller, scene_.controller, scene_.controller.Upgrades()), scene(scene_) {}

    std::string_view Name() const override { return "the mission mine"; }
    double GetCash() const override { return scene.controller.GetCash(); }
    // The mission's marker has no super cash offer: its one button buys for cash.
    void UnlockShaft() override { scene.controller.unlockButton.Click(false); }
    void CloseAllPopup() override { scene.controller.CloseAllPopup(); }
    void BackKey() override { scene.missionGraphic.BackKey(); }
    void GiveJuniorValues(Profile& profile) const override { JuniorValues(scene.system.GetConfiguration(), profile); }

private:
    mission::Scene& scene;
};

} // namespace

// The main mine is asked for first, and a mission only when there is no main controller. The cast
// gives null both for no current scene and for a scene of another kind, so callers must be ready
// for a null result.
std::unique_ptr<ScriptMine> ScriptMine::Of(GameApp& app) {
    if (Controller* controller = app.MainController()) return std::make_unique<MainMine>(*controller, app.GetSetting());
    if (auto* scene = dynamic_cast<mission::Scene*>(app.Scenes().Current()))
        return std::make_unique<MissionMine>(*scene);
    return nullptr;
}

// Stores references only. The hosts and the upgrade flow belong to the mine and must outlive this
// object.
ScriptMine::ScriptMine(MineHost& stations_, RosterHost& roster_, UpgradeFlow& upgrades_)
    : stations(stations_), roster(roster_), upgrades(upgrades_) {}

// Returns the roster's own list, not a copy, so shafts bought later show up in a reference already
// held.
const std::vector<std::unique_ptr<MineShaft>>& ScriptMine::MineShafts() const { return roster.MineShafts(); }
Elevator& ScriptMine::GetElevator() { return roster.GetElevator(); }
Warehouse& ScriptMine::GetWarehouse() { return roster.GetWarehouse(); }
Manager& ScriptMine::GetManager() { return stations.GetManager(); }
Boost& ScriptMine::GetBoost() { return stations.GetBoost(); }
GraphicGame& ScriptMine::GetGraphic() { return roster.GetGraphic(); }
void ScriptMine::SetCash(double value) { stations.SetCash(value); }
void ScriptMine::UpdateIdleCash() { roster.UpdateIdleCash(); }

} // namespace cli
