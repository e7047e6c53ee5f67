#pragma once
// The manager roster of the running mine: the hired managers (shared with the stations they
// serve), the super manager cards, and the manager popup the stations' manager buttons open.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "ui/GUIButton.h"

namespace engine {
class Clock;
}

class RosterHost;
class Elevator;
class MineShaft;
class OverviewItem;
class ProfileItem;
class Warehouse;

class Manager {
public:
    std::vector<std::shared_ptr<Profile>> Profiles;
    // The super manager cards: the saved game's, the same in every mine.
    std::vector<ManagerCard> Cards;

    // A station's manager button asks for the manager popup of that station.
    void ManagerPropertyDisplay(MineShaft& shaft);
    void ManagerPropertyDisplay(Elevator& elevator);
    void ManagerPropertyDisplay(Warehouse& warehouse);

    // The station whose manager popup was asked for last (the popup itself shows it).
    struct Request {
        Position position = Position::MineShaft;
        std::int32_t floor = 0;
    };
    const std::optional<Request>& LastRequest() const { return lastRequest; }

    // ---- Roster: hiring, assignment, sale and the popups that show them ----
    // The dialog numbers of the main mine's manager and overview popups.
    static constexpr std::int32_t managerDialog = 7;
    static constexpr std::int32_t overviewDialog = 11;

    Manager();
    ~Manager();
    // The rows and buttons point at the roster.
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // The mine the roster hires for and whose stations it staffs. Until it is bound (station
    // tests) a manager button only records its request.
    void Bind(RosterHost& value);

    // Hires one manager for the station whose popup is open: a free station takes it at once,
    // otherwise it joins the unassigned list. A paid hire needs the hire button enabled (the
    // price affordable); `noJunior` is the free hire a video pays for.
    void HireManager(bool noJunior);
    // The video-hire button: a watched video hires for the station the popup showed when the
    // video was asked for, even if the popup was closed before the reward arrived.
    void HireManagerNoJunior();
    // The controller's verdict after every cash change: the next hire's price and whether it is
    // affordable.
    void UpdateHireManager(double price, bool canHire);
    // A row moves its manager onto or off the station it serves; see ProfileItem.
    void Assign(const std::shared_ptr<Profile>& profile, Position position);
    void Unassign(const std::shared_ptr<Profile>& profile, Position position);
    // The sell confirmation for an unassigned manager (assigned ones show no sell button).
    void SellConfirm(const std::shared_ptr<Profile>& profile, ProfileItem* profileItem);
    // Sells the manager of the confirmation for its hire price divided by `factor`, rounded
    // half to even. A factor that is not above 0 is refused with std::invalid_argument.
    void Sell(double factor);
    // The confirmation's video button: a watched video sells that same manager for its full price.
    void WatchAdsToSellFullPrice();
    void CloseConfirm();
    void CloseManagerPopup();

    // The overview popup: every station with its level, production and manager.
    void OverviewDisplay();
    // Enables the activate-all button while at least one station's manager has a ready skill.
    void CheckActiveAll();
    // Fires every ready skill: the elevator's, the warehouse's, then the shafts' from the top.
    void ActiveAllManager();
    void CloseOverview();

    bool ElevatorManagerDisplay() const { return elevatorManagerDisplay; }
    bool MineShaftManagerDisplay() const { return mineShaftManagerDisplay; }
    bool WarehouseManagerDisplay() const { return warehouseManagerDisplay; }
    MineShaft* TargetMineShaft() const { return targetMineShaft; }
    // The unassigned managers the popup lists, in roster order.
    const std::vector<std::shared_ptr<Profile>>& Cache() const { return cache; }
    // Every row made so far, in use or waiting for reuse.
    const std::vector<std::unique_ptr<ProfileItem>>& Pools() const { return pools; }
    const std::vector<std::unique_ptr<OverviewItem>>& Overviews() const { return overviews; }
    const std::shared_ptr<Profile>& TargetSell() const { return targetSell; }
    ProfileItem* TargetItem() const { return targetItem; }

    // The rows shown in an area, top first.
    static std::vector<ProfileItem*> Shown(const std::vector<ProfileItem*>& area);

    // Asset names of a grade's portrait and of a super manager's portrait by its skill.
    static std::string GetManagerAvatar(Experience experience);
    static std::string GetManagerAvatar(Skill skill);
    // The grade's name as the panels show it.
    static std::string_view ExperienceName(Experience experience);
    // A skill as the panels describe it; `totalExtraction` is that of the shaft at the
    // manager's floor and `idleCash` the mine's idle income per second, which two skills quote.
    // Empty for a skill the game has no text for.
    static std::optional<std::string> SkillText(const Profile& profile, double totalExtraction, double idleCash);
    // The same, with the numbers of the bound mine.
    std::optional<std::string> SkillText(const Profile& profile) const;
    // A recharge the panels show is brought up to the wall clock from the profile's skill time;
    // a cooldown that ended while nobody looked reads 0.
    static void RefreshCooldown(Profile& profile, const engine::Clock& clock);
    // The wall clock of the bound mine; the panels' cooldown refresh needs it.
    const engine::Clock* Clock() const;
    // The skill tower's extension of skill durations, in percent (0 unbound).
    float ManagerBoostTime() const;
    // Fires the skill of the station `profile` is assigned to; nothing when it holds someone else.
    void FireSkill(const Profile& profile);

    // ---- Super manager cards: shared by every mine, levelled by the copies collected ----
    // A card grant (a chest's cards, a reward): its copies join the player's card of that skill,
    // or it becomes a new card; then the cards level up. Refused (false, nothing changes) for a
    // skill without a super manager, a grant without copies, or a mine without super managers.
    bool AddManagerCard(const ManagerCard& managerCard);
    // Levels the cards up as far as their copies reach. The surplus of a card at the top level
    // pays one hour of the mine's idle income, once per card however many copies it held.
    void CardValidate();
    // A super skill's values at its card's current level; nothing without a card or for a card
    // still locked at level 0.
    std::optional<std::int32_t> GetSuperManagerEffective(Skill skill) const;
    std::optional<std::int32_t> GetSuperManagerCooldown(Skill skill) const;
    std::optional<std::int32_t> GetSuperManagerDuration(Skill skill) const;
    // An Expert takes from its card what its skill uses as it fires or comes back on its station:
    // the strength, and also the recharge of the big bonus and the duration of the spawning
    // skill. Other grades keep their values, and so does an Expert whose card has none.
    void RefreshSkillValues(Profile& profile) const;
    // An Expert takes the duration and strength of its card for its rows and its sale.
    void RefreshShownValues(Profile& profile) const;

    // What the front-end draws of the manager popup. Rows live in the two areas while listed and
    // in the pool while waiting; each area lists top first.
    engine::Transform managerPopup{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    std::vector<ProfileItem*> assignContent;
    std::vector<ProfileItem*> unassignContent;
    std::vector<ProfileItem*> profileItemPool;
    // How far the unassigned list is scrolled; 0 is its start.
    float unassignScroll = 0;
    GUIButton hireButton;
    engine::Label hirePriceLabel;
    GUIButton videoHireButton;
    GUIButton closeButton;

    // The overview popup.
    engine::Transform overviewPopup{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    GUIButton activeButton;
    engine::Label totalExtractionLabel;
    GUIButton overviewCloseButton;

    // The sell confirmation.
    struct SellPopup {
        engine::Label price;
        engine::Label duration;
        engine::Label effective;
        engine::Label experience;
        std::string experienceColor;
        // Asset names of the skill icon, the grade's border and the portrait.
        std::string skillIcon;
        std::string managerImage;
        std::string managerAvatar;
        GUIButton sellButton;
        GUIButton videoButton;
        GUIButton closeButton;
        // Scene data: the border picture and the name colour of each grade.
        std::string juniorBorder = "borderJunior";
        std::string seniorBorder = "borderSenior";
        std::string executiveBorder = "borderExecutive";
        std::string superBorder = "borderSuper";
        std::string juniorColor = "#FFFFFFFF";
        std::string seniorColor = "#5CEC1FFF";
        std::string executiveColor = "#1FA5ECFF";
        std::string superColor = "#EC1F9BFF";
    };
    SellPopup confirm;
    engine::Transform overlay{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    engine::Transform confirmPopup{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    // What the confirmation's ordinary sell button divides the hire price by; scene data.
    double sellFactor = 2;
    // Where analytics hear the videos of this roster came from: a hire and a full-price sale.
    std::string hireVideoPosition{"HireManager"};
    std::string sellVideoPosition{"SellManager"};

    // Set by the scene: opens (true) or closes a popup of the main mine by its dialog number,
    // and completes a tutorial step. Unset, popups go to the bound mine's screen and a tutorial
    // step is not completed.
    std::function<void(bool value, std::int32_t dialog)> showPopup;
    std::function<void(std::int32_t step)> completeTutorialStep;
    // A manager was put to work at a station.
    std::function<void(Position position)> onStationAssigned;

    // ---- Ready skills: the stations report every skill that becomes ready or stops being so ----
    // Adds `value` (+1 or -1) to the number of assigned managers whose skill is ready; the count
    // never drops below 0 and the notification icon shows while it is above 0.
    void ActiveManager(std::int32_t value) { SetReadyCount(readyCount + value); }
    std::int32_t ReadyCount() const { return readyCount; }
    // The notification icon on the overview button.
    engine::Transform iconNotify = HiddenIcon();
    // Asset name of a skill's icon: "skill" and the skill's name, "Super" for an Expert's, and
    // "Disabled" for the greyed icon of a skill that cannot be fired now.
    static std::string GetSkillSprite(Skill skill, bool enabled, bool super) {
        std::string name = "skill";
        name += enums::Name(skill);
        if (super) name += "Super";
        if (!enabled) name += "Disabled";
        return name;
    }

private:
    std::optional<Request> lastRequest;

    // ---- Roster ----
    // Hires for the station of `position` (`floor` for a shaft): the shared part of the paid
    // and the video hire.
    void Hire(Position position, std::int32_t floor, bool noJunior);
    // Takes a row from the pool (or makes one), moves it to the top of `area` and fills it.
    void AddEntry(std::vector<ProfileItem*>& area, const std::shared_ptr<Profile>& profile);
    // Empties both areas into the pool and clears the popup's flags, without hiding it.
    void ClearPopup();
    // The manager of a station, and its station's assignment, by kind and floor.
    std::shared_ptr<Profile> StationProfile(Position position, std::int32_t floor) const;
    void StationAssign(Position position, std::int32_t floor, const std::shared_ptr<Profile>& profile);
    void StationUnassign(Position position, std::int32_t floor);
    bool PopupOpen() const { return elevatorManagerDisplay || mineShaftManagerDisplay || warehouseManagerDisplay; }
    Position OpenPosition() const;
    void ShowPopup(bool value, std::int32_t dialog);
    void RefuseVideo();
    bool Listed(const std::shared_ptr<Profile>& profile) const;

    RosterHost* controller = nullptr;
    std::vector<std::shared_ptr<Profile>> cache;
    std::vector<std::unique_ptr<ProfileItem>> pools;
    std::vector<std::unique_ptr<OverviewItem>> overviews;
    MineShaft* targetMineShaft = nullptr;
    bool elevatorManagerDisplay = false;
    bool mineShaftManagerDisplay = false;
    bool warehouseManagerDisplay = false;
    std::shared_ptr<Profile> targetSell;
    ProfileItem* targetItem = nullptr;
    // The price last shown on the hire button, so an unchanged price costs no new label.
    double shownHirePrice = -1;

    // ---- Ready skills ----
    static engine::Transform HiddenIcon() {
        engine::Transform icon;
        icon.active = false;
        return icon;
    }
    void SetReadyCount(std::int32_t value) {
        readyCount = value < 0 ? 0 : value;
        iconNotify.active = readyCount > 0;
    }
    std::int32_t readyCount = 0;
};
