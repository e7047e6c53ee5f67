#pragma once
// The skill tower: floors built from prestige points that raise boosts, skill durations and the
// production of every mine, or unlock worker skins.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Records.h"
#include "core/SavedPiece.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "features/SkillTower.h"
#include "ui/GUIButton.h"

class Collectible;
class GraphicGame;
class Notify;
class Sound;
class Wallet;

// The code's SkillBuilder is the skill tower the player sees.
class SkillBuilder final : public SavedPiece {
public:
    using Properties = SkillBuilderProperties;

    // What one prestige earned.
    enum class EarnOutcome {
        // A point for the next floor, whose effect is in force at once.
        FloorEarned,
        // Every floor was earned already: the tower's super cash bonus was paid instead.
        BonusPaid,
    };
    enum class TapOutcome { Built, Locked, NoSuchFloor };

    // One floor as the tower popup shows it.
    struct FloorRow {
        std::string caption;
        bool built = false;
        // 0 to 1: how much of the floor stands; rises while it is being built.
        float fill = 0;
        // The next floor while a point waits for it.
        bool next = false;
        bool skin = false;
    };

    // What the tower reaches in its scene; all of it outlives every use of the tower.
    struct Services {
        engine::Scheduler& scheduler;
        GraphicGame& graphic;
        Notify& notify;
        Sound& sound;
        Wallet& wallet;
        // Skin floors unlock their skin here.
        Collectible& collectible;
        // Writes the game to the store now: a floor built must never be lost.
        std::function<void()> storeNow;
        // The tower opened from the world map closes the map first.
        std::function<void()> closeWorldMap;
    };

    static constexpr const char* kLockedNotice = "Prestige more in any mine to unlock.";
    // Seconds between two steps of a floor's build, and what each step adds to its fill.
    static constexpr double kBuildStep = 0.05;
    static constexpr float kFillStep = 0.05F;

    explicit SkillBuilder(const SkillTower* tower = nullptr);
    SkillBuilder(const SkillBuilder&) = delete;
    SkillBuilder& operator=(const SkillBuilder&) = delete;

    void Bind(Services services_) { services.emplace(std::move(services_)); }

    Properties Property;

    // Called once the saved properties are in place: a point still waiting shows the tower at once.
    void Initialize();

    // A prestige: earns the next floor and applies its effect at once, or past the top floor pays
    // the tower's super cash bonus.
    EarnOutcome UpgradeSkillTree();
    // Builds the waiting floor, with its animation; false when no point waits.
    bool Build();
    void OpenPrestigeTower();
    // Closes the tower, building a waiting point first.
    void ClosePrestigeTower();
    TapOutcome TapFloor(std::int32_t floor);
    // Shakes the tower for the tower's shake time, as a floor goes up.
    void ScrollViewShake();

    // The HUD's and the world map's tower button, the popup's close and build buttons, and one
    // button per floor, in the tower's order.
    GUIButton openButton;
    GUIButton closeButton;
    GUIButton buildButton;
    std::vector<GUIButton> floorButtons;

    const SkillTower& Tower() const { return tower; }
    std::int32_t FloorCount() const { return static_cast<std::int32_t>(tower.skillTree.size()); }
    bool PointWaiting() const { return Property.currentSkill > Property.lastSkill; }
    bool IsOpen() const { return openPrestigeTower; }
    // The floor being built, while its animation runs.
    std::optional<std::int32_t> BuildingFloor() const { return building; }
    // The floor last tapped while locked, which plays its preview.
    std::optional<std::int32_t> PreviewFloor() const { return preview; }
    // Where the shake puts the tower now; zero at rest.
    float ShakeX() const { return shakeX; }
    float ShakeY() const { return shakeY; }
    // "3/12".
    std::string ProgressText() const;
    // "Boost Income Bonus +10%": a floor's caption with its value.
    static std::string Caption(const SkillTree& floor);
    std::vector<FloorRow> Floors() const;
    // Prestiges that came past the top floor, each paid the super cash bonus.
    std::int32_t BonusesPaid() const { return Property.bonusPrestiges; }
    // "The skill tower is complete: your prestige paid 100 super cash."
    static std::string BonusNotice(std::int32_t superCash);

    // The tower's floors are the game's, shared by every mine. A bonus paid past the top floor
    // is told of here, at the start after the prestige that paid it.
    void Load(Database::Data& data) override {
        Property = data.skill;
        Property.bonusPrestiges = std::max(0, Property.bonusPrestiges);
        Initialize();
        TellBonus();
    }
    void Save(Database::Data& data) const override { data.skill = Property; }

private:
    void Apply(const SkillTree& floor);
    void TellBonus();
    // The build button works only while a point waits.
    void RefreshButtons() { buildButton.Interactable(PointWaiting()); }
    engine::Sequence Building(std::int32_t floor);
    engine::Sequence Shaking();

    const SkillTower& tower;
    std::optional<Services> services;
    bool openPrestigeTower = false;
    std::optional<std::int32_t> building;
    float buildingFill = 0;
    std::optional<std::int32_t> preview;
    float shakeX = 0;
    float shakeY = 0;
    // Cosmetic randomness on its own stream.
    std::minstd_rand shakeRandom{19};
    engine::SequenceHandle buildTimer;
    engine::SequenceHandle shakeTimer;
};
