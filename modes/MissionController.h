#pragma once
// The daily mission mine's controller: a small mine built fresh at every visit from the configured
// start cash, with no shafts and level-1 stations. The player opens shafts and upgrades them with
// the mine's own cash; once the difficulty's number of shafts reach the highest level the mission
// is complete, its reward goes into the main save at once, and the mine's cash stops counting.
// Nothing of the mine itself is ever stored.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/MineLayout.h"
#include "core/MissionConfiguration.h"
#include "core/MissionSystem.h"
#include "core/Wallet.h"
#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "features/PigletGift.h"
#include "features/Recollect.h"
#include "game/Autosave.h"
#include "game/OfflineIncome.h"
#include "game/UpgradeFlow.h"
#include "mine/FenceGroup.h"
#include "mine/FenceHost.h"
#include "mine/MineHost.h"
#include "mine/RosterHost.h"
#include "ui/GUIButton.h"

namespace engine {
class Clock;
class KeyValueStore;
class Scheduler;
class SceneManager;
} // namespace engine

class CollectItem;
class Notify;

namespace mission {

class Graphic;

class Controller final : public MineHost, public FenceHost, public RosterHost {
public:
    // The stations of a run kept between visits.
    struct SavedRun {
        double cash = 0;
        std::int32_t currentUnlocked = 0;
        std::vector<MineShaftProperties> mineShaft;
        ElevatorProperties elevator;
        ::WarehouseProperties warehouse;
        // The roster with its skill times, and the hires of each station kind so far.
        std::vector<Profile> profile;
        std::int32_t elevatorRecruitment = 0;
        std::int32_t warehouseRecruitment = 0;
        std::int32_t mineShaftRecruitment = 0;
        // The barriers: the shaft count the next uncleared one stands at and the record of the one
        // below the last shaft (kept only while one stands there).
        std::int32_t fenceIndex = 0;
        std::optional<FenceProperties> fence;
        // The income when kept: a second's idle income, the time of the keeping, the boost
        // seconds left then, the offline cash waiting to be collected and the collect-again offer.
        double idleCash = 0;
        std::string offline;
        std::int32_t adsBoostRemaining = 0;
        OfflineIncome::Waiting waiting;
        Recollect::Kept recollect;
    };

    // A mine of this kind whose run is kept between visits and whose end pays elsewhere (the
    // event mine). Without one the controller plays the daily mission: a fresh mine each visit,
    // its reward in the main save.
    class Run {
    public:
        virtual ~Run() = default;
        // The difficulty's number of shafts, and the run to go on with (no shafts: a new run).
        virtual std::int32_t UnlockCondition() = 0;
        virtual SavedRun Load() = 0;
        // The run as it stands is to be kept (a pause, a quit, the way out).
        virtual void Save(const SavedRun& run) = 0;
        // What a completed run paid, and all it has paid so far.
        struct Paid {
            std::int32_t points = 0;
            std::int32_t total = 0;
        };
        // The last shaft reached the top level; the run as it stands is handed over.
        virtual Paid Complete(const SavedRun& run) = 0;
        // The completion popup's claim: the run is over and the next visit starts a new one.
        virtual void Claim() = 0;
        // The analytics position of the mine's boost videos.
        virtual const char* BoostPosition() const = 0;
        // A run with timed barriers: the shafts of a block (0: none), how many barriers the mine
        // has room for, and the record of the barrier below the block that ends at `floor` shafts.
        virtual std::int32_t FloorStep() const { return 0; }
        virtual std::size_t FenceCount() const { return 0; }
        virtual FenceProperties GetFenceProperties(std::int32_t /*floor*/) const { return {}; }
        // The mine's idle income rate and the absences its offline income counts.
        virtual OfflineIncome::Terms Offline() const = 0;
    };

    // The scene's objects; all outlive the controller. The elevator and the warehouse may still
    // be unbuilt when the controller is made: it reaches them from Start on.
    struct Collaborators {
        engine::Scheduler& scheduler;
        engine::KeyValueStore& store;
        const engine::Clock& clock;
        engine::SceneManager& scenes;
        // The main game's store: the mission reads the main save and writes its reward there.
        Database& database;
        const Configuration& configuration;
        const MineLayout& layout;
        System& system;
        Sound& sound;
        Boost& boost;
        Collectible& collectible;
        SkillBuilder& skillBuilder;
        Manager& manager;
        JumpCash& jumpCash;
        Elevator& elevator;
        Warehouse& warehouse;
        Notify& notify;
        GraphicGame& graphic;
        Graphic& missionGraphic;
    };

    // The controller of the running mission mine, or nullptr.
    static Controller* instance;

    explicit Controller(Collaborators collaborators);
    ~Controller() override;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Reads the main save and builds the mine: the difficulty's condition, the stations at level
    // 1, the start cash; with a run, the run's stations and cash as they were kept.
    void Start();
    // Set by the scene before Start; outlives the controller.
    void SetRun(Run* value);
    // The stations and cash as they stand.
    SavedRun CurrentRun() const;

    // MineHost.
    engine::Scheduler& GetScheduler() override { return c.scheduler; }
    engine::KeyValueStore& Store() override { return c.store; }
    Sound& GetSound() override { return c.sound; }
    Collectible& GetCollectible() override { return c.collectible; }
    Boost& GetBoost() override { return c.boost; }
    SkillBuilder& GetSkillBuilder() override { return c.skillBuilder; }
    Manager& GetManager() override { return c.manager; }
    JumpCash& GetJumpCash() override { return c.jumpCash; }
    // The mission mine digs gold.
    Mineral GetMineral() const override { return Mineral::Gold; }
    // Adds `value` (negative to pay) unless the mission is complete, and re-checks every button.
    void SetCash(double value) override;
    void MineShaftPropertyDisplay(MineShaft& shaft) override { MineShaftPropertiesDisplay(shaft); }
    void ElevatorPropertyDisplay() override { ElevatorPropertiesDisplay(); }
    void WarehousePropertyDisplay() override { WarehousePropertiesDisplay(); }
    const engine::Clock& GetClock() override { return c.clock; }
    MineShaft* ShaftAt(std::int32_t floor) override;
    double GetIdleCash() const override { return income.IdleCash(); }
    PigletGift& GetPigletGift() override { return pigletGift; }
    void CheckUpdateMineShaft() override { upgrades.CheckAffordable(Position::MineShaft); }
    void CheckUpdateElevator() override { upgrades.CheckAffordable(Position::Elevator); }
    void CheckUpdateWarehouse() override { upgrades.CheckAffordable(Position::Warehouse); }
    const StationRules& Rules() const override { return rules; }

    // FenceHost. The side mines have no super cash: their barriers offer no skip.
    double GetCash() const override { return wallet.Cash(); }
    std::int32_t GetSuperCash() const override { return 0; }
    void SetSuperCash(std::int32_t) override {}
    // The barrier below the last shaft was cleared and tapped open.
    void UnlockFence() override;
    void ShowConfirm(std::function<void()>, std::string) override {}

    // RosterHost.
    Notify& GetNotify() override { return c.notify; }
    GraphicGame& GetGraphic() override { return c.graphic; }
    Elevator& GetElevator() override { return c.elevator; }
    Warehouse& GetWarehouse() override { return c.warehouse; }
    const std::vector<std::unique_ptr<MineShaft>>& MineShafts() const override { return mineShafts; }
    // A hire by the visit's counter of the station kind; a video hire is free and never Junior.
    std::shared_ptr<Profile> GetManagerProfile(Position position, bool noJunior) override;
    // Recomputes and shows the idle income; the daily mission mine only shows it, it never pays it.
    void UpdateIdleCash() override;
    void CheckHireManager() override;
    void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) override;

    // The marker below the last shaft buys the next shaft.
    void UnlockMineShaft();
    void CheckUnlockButton();

    // Upgrades: 1, 10, 50 or 0 for as many levels as the cash buys.
    void SetUpgradeElevatorStep(std::int32_t step) { upgrades.SetStep(Position::Elevator, step); }
    void SetUpgradeMineShaftStep(std::int32_t step) { upgrades.SetStep(Position::MineShaft, step); }
    void SetUpgradeWarehouseStep(std::int32_t step) { upgrades.SetStep(Position::Warehouse, step); }
    void UpgradeElevator() { upgrades.Buy(Position::Elevator); }
    void UpgradeWarehouse() { upgrades.Buy(Position::Warehouse); }
    void UpgradeMineShaft() { upgrades.Buy(Position::MineShaft); }
    void ElevatorPropertiesDisplay();
    void WarehousePropertiesDisplay();
    void MineShaftPropertiesDisplay(MineShaft& shaft);

    // The completion popup's video doubles the reward, once.
    void DoubleReward();
    // The only way out: back to the main mine through the start-up scene.
    void Claim();
    void ExitPopupDisplay(bool value);
    void SettingDisplay();
    void CloseSettingPopup();
    void CloseElevatorPopup() { upgrades.Close(Position::Elevator); }
    void CloseMineShaftPopup() { upgrades.Close(Position::MineShaft); }
    void CloseWarehousePopup() { upgrades.Close(Position::Warehouse); }
    void CloseAllPopup();

    // The application goes to the background or closes: the daily mission mine stores nothing; a
    // kept run is saved, and coming back it is paid its time away.
    void OnPause(bool value);
    void OnQuit() {
        if (run) KeepRun();
    }

    // Offline income, in a mine whose run is kept: the collect popup's video doubles the waiting
    // amount; its collect buttons pay it as flying coins, and the run is kept at once.
    void DoubleIdleCashReward();
    void CollectIdleCash();
    double OfflineCash() const { return income.OfflineCash(); }
    std::int32_t OfflineCashFactor() const { return income.OfflineCashFactor(); }
    // The run as it stands is kept now.
    void KeepRun();
    // The seconds since the run was last kept (0 for a clock set back).
    std::int32_t SecondsAway() const { return income.SecondsAway(); }

    // State, for the screens and tests.
    std::int32_t UnlockCondition() const { return unlockCondition; }
    std::int32_t CurrentUnlocked() const { return currentUnlocked; }
    bool MissionComplete() const { return missionComplete; }
    bool RewardDoubled() const { return rewardDoubled; }
    // The main save as the mission read it, with the reward once paid.
    const Database::Data& Data() const { return data; }
    UpgradeFlow& Upgrades() { return upgrades; }
    std::int32_t TargetUpgradeStep() const { return upgrades.OfferedLevels(); }
    MineShaft* TargetMineShaft() const { return upgrades.TargetMineShaft(); }
    // A store of the reward failed; it is tried again at the claim.
    bool RewardUnsaved() const { return rewardUnsaved; }
    // The barrier in front of the next block, when the run has barriers and the mine one there.
    Fence* CurrentFence() { return fences ? fences->Current(ShaftCount()) : nullptr; }
    std::int32_t FenceIndex() const { return fenceIndex; }

    // Scene pieces the controller drives: the movable barrier with the unlock button and price,
    // the burst where a shaft opens, and the two walls that close off the deeper mine.
    engine::Transform barrier;
    GUIButton unlockButton;
    engine::Label unlockPriceText;
    engine::Effect debrisParticle;
    engine::Vector3 debrisPosition;
    std::array<engine::Transform, 2> barrierGroup{};
    // The timed barriers of a run that has them, one per block of shafts, top first.
    std::vector<std::unique_ptr<Fence>> fenceGroup;

    // The scene's coin burst and collect-again offer; unset, collected cash is paid at once and
    // no offer is made.
    CollectItem* collectItem = nullptr;
    Recollect* recollect = nullptr;

    // Platform services a scene or test may plug in; unset, rewarded videos go to the app's ads.
    std::function<void(std::function<void()> onRewarded, std::function<void()> onFailed)> showRewardedVideo;
    // Hears of every shaft once it is built, so the scene can dress it.
    std::function<void(MineShaft& shaft)> onShaftBuilt;

private:
    std::int32_t ShaftCount() const { return static_cast<std::int32_t>(mineShafts.size()); }
    void PlaceBarrier();
    void ShowCondition();
    // A bought upgrade may bring a shaft to the highest level, which counts toward the mission.
    void CountFinishedShaft(std::int32_t levelBefore);
    void CompleteMission();
    // Writes the main save; false (the player told) when the store refused it.
    bool StoreReward();
    void NoVideo();
    // The run's barriers from what was kept, once its shafts are built.
    void LoadFences(const SavedRun& saved);

    void BuildSavedShafts(const std::vector<MineShaftProperties>& saved);
    // The kept run's income comes back: what waited, then the time away paid.
    void LoadIncome(const SavedRun& saved);
    // The time away turns into offline cash and is charged to the boost.
    void PayTimeAway(std::int32_t away);
    // Back from the background: the time away is paid, and charged to the collect-again offer.
    void Resume();
    // Builds the next shaft below the last, new at level 1 or as `kept` left it.
    MineShaft& AddShaft(const MineShaftProperties* kept);

    Collaborators c;
    Run* run = nullptr;
    StationRules rules = StationRules::Mission();
    Database::Data data;
    Wallet wallet;
    // A kept run is stored soon after spent cash and an opened barrier, and every while of play.
    Autosave autosave{c.scheduler, [this] { KeepRun(); }};
    double lastCash = 0;
    std::int32_t unlockCondition = 0;
    std::int32_t currentUnlocked = 0;
    bool missionComplete = false;
    bool rewardDoubled = false;
    bool rewardUnsaved = false;
    // Managers hired this visit, by station kind.
    std::int32_t elevatorRecruiment = 0;
    std::int32_t warehouseRecruiment = 0;
    std::int32_t mineShaftRecruiment = 0;
    PigletGift pigletGift;
    std::vector<std::unique_ptr<MineShaft>> mineShafts;
    UpgradeFlow upgrades;
    // Only a run with barriers has them.
    std::optional<FenceGroup> fences;
    std::int32_t fenceIndex = 0;
    OfflineIncome income;
    // The kept run's time of keeping and boost seconds left then, which the time away, a
    // barrier's removal and the doubling of offline income count from.
    std::string savedAt;
    std::int32_t boostAtSave = 0;
    bool paused = false;
};

} // namespace mission
