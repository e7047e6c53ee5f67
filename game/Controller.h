#pragma once
// The main mine's controller: builds the mine from the saved game when the scene starts, owns the
// two currencies while it runs, and hands the state back to the store before it is left.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Database.h"
#include "core/Enums.h"
#include "core/MineLayout.h"
#include "core/Records.h"
#include "core/Setting.h"
#include "core/Wallet.h"
#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "features/MapHost.h"
#include "features/MissionHost.h"
#include "features/PigletGift.h"
#include "game/Autosave.h"
#include "game/BackupSchedule.h"
#include "game/BackupScreen.h"
#include "game/MineTravel.h"
#include "game/OfflineIncome.h"
#include "game/SaveMapping.h"
#include "game/ShaftUnlocking.h"
#include "game/UpgradeFlow.h"
#include "mine/FenceHost.h"
#include "mine/MineHost.h"
#include "mine/RosterHost.h"
#include "ui/GUIButton.h"

namespace engine {
class Clipboard;
class Clock;
class KeyValueStore;
class Scheduler;
class SceneManager;
} // namespace engine

class DailyGifts;
class DailyMission;
class Environment;
class Statistics;
class Fence;
class GraphicGame;
class Inventory;
class Model;
class Notify;
class Shop;
class Tutorial;
class WorldMap;

// Runs the main mine: its start-up order, every cash change and the buttons that follow it, the
// unlocking of shafts, and the saves before pause, quit and every change of scene.
class Controller final : public MineHost, public FenceHost, public RosterHost, public MapHost, public MissionHost {
public:
    // The scene's objects the controller works with; all belong to the scene and outlive the
    // controller's use of them. The elevator and warehouse may still be unbuilt when the
    // controller is constructed (they take it as their host): it only reaches them from Start on.
    struct Collaborators {
        engine::Scheduler& scheduler;
        engine::KeyValueStore& store;
        const engine::Clock& clock;
        engine::SceneManager& scenes;
        Database& database;
        const Setting& setting;
        const MineLayout& layout;
        Model& model;
        Sound& sound;
        Boost& boost;
        Collectible& collectible;
        SkillBuilder& skillBuilder;
        Manager& manager;
        JumpCash& jumpCash;
        Inventory& inventory;
        DailyGifts& dailyGifts;
        DailyMission& dailyMission;
        Shop& shop;
        Environment& environment;
        Elevator& elevator;
        Warehouse& warehouse;
        Tutorial& tutorial;
        Notify& notify;
        // The main mine's screen: popups, currency labels and the upgrade popups.
        GraphicGame& graphic;
        // One barrier per block boundary, top first.
        std::vector<std::unique_ptr<Fence>>& fenceGroup;
        // The clipboard and the file an exported game goes to (see BackupScreen).
        engine::Clipboard* clipboard = nullptr;
        std::string_view exportFile = {};
        // The player's record of what they did, counted and saved by this mine; none for a mine
        // that keeps no record.
        Statistics* statistics = nullptr;
    };

    // The controller of the running main mine, or nullptr.
    static Controller* instance;

    explicit Controller(Collaborators collaborators);
    ~Controller() override;
    // The shafts and the buttons' handlers point at it.
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Builds the mine from the stored game, in the game's start-up order.
    void Start();

    // MineHost.
    engine::Scheduler& GetScheduler() override { return c.scheduler; }
    engine::KeyValueStore& Store() override { return c.store; }
    Sound& GetSound() override { return c.sound; }
    Collectible& GetCollectible() override { return c.collectible; }
    Boost& GetBoost() override { return c.boost; }
    SkillBuilder& GetSkillBuilder() override { return c.skillBuilder; }
    Manager& GetManager() override { return c.manager; }
    JumpCash& GetJumpCash() override { return c.jumpCash; }
    Mineral GetMineral() const override { return mineral; }
    // Adds `value` (negative to spend; callers check affordability first), shows the new cash and
    // re-checks every upgrade, unlock and hire button. Allocates nothing once the mine is built.
    void SetCash(double value) override;
    void MineShaftPropertyDisplay(MineShaft& shaft) override;
    void ElevatorPropertyDisplay() override;
    void WarehousePropertyDisplay() override;
    const engine::Clock& GetClock() override { return c.clock; }
    MineShaft* ShaftAt(std::int32_t floor) override {
        return floor >= 0 && floor < ShaftCount() ? mineShafts[static_cast<std::size_t>(floor)].get() : nullptr;
    }
    PigletGift& GetPigletGift() override { return pigletGift; }

    // Currencies and state.
    void SetSuperCash(std::int32_t value) override;
    std::int32_t GetSuperCash() const override { return wallet.SuperCash(); }
    double GetCash() const override { return wallet.Cash(); }
    Wallet& GetWallet() { return wallet; }
    UpgradeFlow& Upgrades() { return upgrades; }
    double GetIdleCash() const override { return income.IdleCash(); }
    double GetInstantCash() const;
    const std::vector<std::unique_ptr<MineShaft>>& MineShafts() const override { return mineShafts; }
    Database::Data Data() const override { return data; }
    // The flying piglet is switched on: the mine has had its third shaft.
    bool PigGift() const { return data.pigGift; }
    // The tutorial's last step shows the daily gifts' button.
    void SetActiveDailyButton();
    void SetData(const Database::Data& value) { data = value; }
    // MapHost: SaveData, then the working record.
    Database::Data CurrentData() override {
        SaveData();
        return data;
    }

    // Copies the live state into the working record; writes nothing.
    void SaveData();
    // SaveData, then the record goes to the store, which writes it at once.
    void StoreData();

    // Recruits a manager for a station kind, raising this mine's recruitment counter. A free
    // recruitment (`noJunior`) draws until the grade is above Junior and charges nothing;
    // otherwise the price of the counter before the raise is charged.
    std::shared_ptr<Profile> GetManagerProfile(Position position, bool noJunior) override;
    // The main mine's roster holds the super manager cards every mine shares.
    const Setting* SuperManagerBalance() const override { return &c.setting; }
    // The sum of station levels for the leaderboard.
    void ReportTotalLevel(std::int32_t totalLevel);

    // Changes of scene (see MineTravel). Each stores the state first.
    void EnterMine(std::int32_t index) override;
    void UnlockMine(std::int32_t index) override;
    // The code's ResetMine is the prestige the player sees.
    void ResetMine(std::int32_t index) override;
    // MissionHost: one store, and only once it is written the start-up scene; otherwise the
    // player stays here and is told.
    bool ComeInMission() override;
    void ComeInEventMine();

    // Popups.
    void CloseAllPopup();
    void CloseElevatorPopup();
    void CloseMineShaftPopup();
    void CloseWarehousePopup();
    void SettingDisplay();
    void CloseSettingPopup();
    void InventoryDisplay();
    void CloseInventoryPopup();

    // Upgrades. The step choice of a station kind is 1, 10, 50 or 0 for as many levels as the
    // cash allows (any other number counts as 0); it stays chosen while the scene runs.
    void SetUpgradeElevatorStep(std::int32_t step);
    void SetUpgradeMineShaftStep(std::int32_t step);
    void SetUpgradeWarehouseStep(std::int32_t step);
    // Buy the levels the open popup offers; without the cash for them nothing changes.
    void UpgradeElevator();
    void UpgradeWarehouse();
    void UpgradeMineShaft();

    // The application goes to the background (true) or comes back (false); the scene forwards it.
    void OnPause(bool value);
    void OnQuit();

    // Idle and offline income.
    // Income per second of the managed stations (see OfflineIncome); the marker's super cash
    // price follows it.
    void UpdateIdleCash() override;
    // Turns the time away reckoned at the last start or return into offline cash and opens the
    // collect popup when there is any.
    void UpdateOfflineCash() { income.Offer(away); }
    void DoubleIdleCashReward() { income.DoubleIdleCashReward(); }
    void CollectIdleCash() {
        income.CollectIdleCash();
        // Stored at once: the collect-again offer it may open is not to be lost.
        StoreData();
    }
    // Stores the mine while it is played.
    Autosave& GetAutosave() { return autosave; }
    // The backups of the game and the screen that restores, exports and imports it.
    SaveBackups& Backups() { return backups; }
    BackupScreen& GetBackupScreen() { return backupScreen; }
    BackupSchedule& GetBackupSchedule() { return backupSchedule; }
    // Stores the game, lets `replace` change the store (a restore, an import), then starts the
    // game again from the store; this mine stores nothing more, so it cannot undo the change. A
    // refusal (`replace` throws) is told and changes nothing: false.
    bool ReplaceGame(const std::function<void()>& replace);
    std::string GetFullOfflineCash() const { return income.GetFullOfflineCash(); }
    std::int64_t OfflineMultiplier(const Database::Mine& mine) const override {
        return OfflineIncome::MineMultiplier(c.setting, data, mine);
    }
    OfflineIncome& Income() { return income; }
    // Takes the saved boosts of this mine, with the time away charged, into the running Boost.
    void LoadBoost(Database::Data& saved);

    // Affordability after every cash change, in the order SetCash runs them.
    void CheckUpdateMineShaft() override;
    void CheckUpdateElevator() override;
    void CheckUpdateWarehouse() override;
    void CheckUnlockNewShaft();
    void CheckUnlockFence();
    void CheckHireManager() override;

    // Unlocking shafts (see ShaftUnlocking): the marker's cash button, and the steps it is made of.
    void UnlockMineShaftWithCash();
    // The marker's super cash button: asks first, and only a yes spends.
    void UnlockMineShaftWithSuperCash();
    void UnlockMineShaft();
    void UpdateBarrier();
    // The player chose another notation: the cash, income and next-shaft labels are written again
    // at once; the rest follow as their amounts change.
    void RewriteAmounts();
    void UpdateFence();
    // A barrier was cleared and tapped open.
    void UnlockFence() override;

    // FenceHost: the scene's confirmation dialog and rewarded videos, through the hooks below.
    void ShowConfirm(std::function<void()> action, std::string text) override;
    void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) override;

    // The barrier in front of the next block, when the mine has one: index count div
    // barrierUnlockStep - 1 of the fence group. nullptr when there is none at that index.
    Fence* CurrentFence();

    // Read access to the state, for the screens and tests.
    Elevator& GetElevator() override { return c.elevator; }
    Warehouse& GetWarehouse() override { return c.warehouse; }
    Notify& GetNotify() override { return c.notify; }
    GraphicGame& GetGraphic() override { return c.graphic; }
    Inventory& GetInventory() { return c.inventory; }
    double OfflineCash() const { return income.OfflineCash(); }
    std::int32_t OfflineCashFactor() const { return income.OfflineCashFactor(); }
    std::int32_t LastOfflineDuration() const { return income.LastOfflineDuration(); }
    std::int32_t TargetUpgradeStep() const { return upgrades.OfferedLevels(); }
    std::int32_t UpgradeElevatorStep() const { return upgrades.Step(Position::Elevator); }
    std::int32_t UpgradeMineShaftStep() const { return upgrades.Step(Position::MineShaft); }
    std::int32_t UpgradeWarehouseStep() const { return upgrades.Step(Position::Warehouse); }
    bool IsElevatorPopupOpen() const { return upgrades.IsOpen(Position::Elevator); }
    bool IsWarehousePopupOpen() const { return upgrades.IsOpen(Position::Warehouse); }
    bool IsMineShaftPopupOpen() const { return upgrades.IsOpen(Position::MineShaft); }
    bool FirstStartGame() const { return firstStartGame; }
    std::int32_t TotalMineShaftLevel() const { return totalMineShaftLevel; }
    MineShaft* TargetMineShaft() const { return upgrades.TargetMineShaft(); }
    const std::vector<std::shared_ptr<ItemBoost>>& ItemBoosts() const { return itemBoost; }

    // Scene pieces the controller drives. The marker below the last shaft carries the unlock
    // button and the shaft prices.
    engine::Transform barrier;
    GUIButton unlockButton;
    GUIButton unlockSuperCashButton;
    engine::Label unlockPriceLabel;
    // The super cash price of the next shaft; shown only while the mine has idle income.
    engine::Label unlockSuperCash{.text = {}, .active = false};
    // Bursts where a shaft or barrier opens.
    engine::Effect debrisParticle;
    engine::Vector3 debrisPosition;
    // The currencies as the main screen shows them: the screen's own labels.
    engine::Label& cashLabel;
    engine::Label& superCashLabel;
    // Idle income per second, as "<cash>/s".
    engine::Label& idleCashLabel;

    // Platform services a scene or test may plug in. Unset, a rewarded video goes to the app's
    // live ads facade (refused when there is none) and a question goes to the screen's dialog.
    std::function<void(std::function<void()> onRewarded, std::function<void()> onFailed)> showRewardedVideo;
    std::function<void(std::function<void()> action, std::string text)> showConfirm;
    // The re-collect offer for undoubled offline cash: the full time away and the amount.
    std::function<void(std::int32_t seconds, double offlineCash)> recollectOffer;
    // The coins that fly collected cash in, set with the scene: `collectCash` starts a burst,
    // `cashInFlight` is what has not arrived yet, which every save counts as the player's cash.
    // Unset, collected cash is paid at once.
    std::function<void(double cash)> collectCash;
    std::function<double()> cashInFlight;
    // The flash of a milestone's super cash, set with the scene.
    std::function<void(std::int32_t superCash)> superCashBonus;
    // The scene's world map, set with the scene; travelling to the running mine closes it.
    WorldMap* worldMap = nullptr;
    // A piece of the scene that keeps its own part of the record (the collect-again offer), added
    // with the scene: it loads after the mine's own pieces, with the time away reckoned.
    void MapScenePiece(std::string_view name, SavedPiece& piece) { record.Add(name, piece); }
    // The seconds away reckoned at the last start or return.
    std::int32_t SecondsAway() const { return away; }
    // Hears of every return from the background with the seconds it was away.
    std::function<void(std::int32_t seconds)> onReturn;
    // Hears of every shaft once it is built, at start-up and when one is unlocked, so the scene
    // can dress it for the mine's mineral.
    std::function<void(MineShaft& shaft)> onShaftBuilt;
    // The rating popup, set with the scene; unset, nothing is asked.
    std::function<void()> askForRating;

private:
    // The start-up steps, in the order Start runs them.
    void LoadMineFirstTime();
    // Adds every piece of the saved record to the mapping, in start-up order.
    void MapRecord();
    void LoadEnvironment();
    void LoadMineShaft();
    void LoadElevator();
    void LoadWarehouse();
    void LoadManager();
    void LoadFence();
    void Initialize();
    // The boost's and the inventory's reach into the scene, and their buttons.
    void BindBoostAndInventory();
    void LoadLeaderboard();

    // The returning application: barrier, missions, offline income, gifts, shop and boosts.
    void Resume();

    // The saved record of the mine being played.
    Database::Mine& CurrentMine() { return data.mine[static_cast<std::size_t>(data.targetMine)]; }
    std::int32_t ShaftCount() const { return static_cast<std::int32_t>(mineShafts.size()); }
    float MineMultiplier();
    void NotEnoughCash();
    // Gives a manager's station the manager; false when the profile names a station this mine
    // does not have or one that is taken.
    bool AssignLoadedManager(const std::shared_ptr<Profile>& profile);

    // Counts bought levels towards the leaderboard and pays the milestones they pass.
    void PayLevels(std::int32_t step, std::int32_t bonus);
    // The flying super cash of a milestone.
    void ShowSuperCashBonus(std::int32_t bonus) const {
        if (superCashBonus) superCashBonus(bonus);
    }

    void CloseWorldMap();
    // Offers the rating popup, which asks only a player who has not rated yet.
    void AskForRating() const {
        if (askForRating) askForRating();
    }
    // The event mine's store clears its event-completed flag here once it exists.
    void ClearCompletedEvent() {}
    // A prestige earns a point of the skill tower, or its bonus past the top floor.
    void UpgradeSkillTree();

    // The scene's objects the mine works with.
    Collaborators c;

    Database::Data data;
    // Which piece of the game loads and saves which part of `data`.
    SaveMapping record;
    // Cash and super cash; the labels and the affordability re-checks listen to it.
    Wallet wallet;
    // The seconds away reckoned at start and at every return, which everything that charges
    // the time away is handed.
    std::int32_t away = 0;
    bool firstStartGame = false;
    // Set by a pause, so a return from the background is charged once per time away.
    bool paused = false;
    Mineral mineral = Mineral::Gold;
    std::int32_t totalMineShaftLevel = 0;
    // The running item boosts: the Boost's own list, so both always see the same boosts.
    std::vector<std::shared_ptr<ItemBoost>>& itemBoost;
    // The flying piglet; a warehouse manager's skill shortens its cooldowns.
    PigletGift pigletGift;
    std::vector<std::unique_ptr<MineShaft>> mineShafts;
    UpgradeFlow upgrades;
    OfflineIncome income;
    MineTravel travel;
    ShaftUnlocking unlocking;
    // The last store failed; the player was told.
    bool storeFailing = false;
    // The cash last heard, to tell spending from earning.
    double lastCash = 0;
    // The saved cash is put back into the wallet while the mine loads: earning starts after.
    bool countsEarnings = false;
    Autosave autosave{c.scheduler, [this] { StoreData(); }};
    // The backups of the whole game: every hour of play and before every prestige.
    SaveBackups backups{c.store, c.clock, c.database.DataName()};
    BackupSchedule backupSchedule{c.scheduler, backups, c.store, [this] { StoreData(); }};
    BackupScreen backupScreen{BackupScreen::Collaborators{
        .backups = backups,
        .clipboard = c.clipboard,
        .exportFile = std::string(c.exportFile),
        .confirm = [this](std::function<void()> action,
                          std::string text) { ShowConfirm(std::move(action), std::move(text)); },
        .storeGame = [this] { StoreData(); },
        .replaceGame = [this](const std::function<void()>& replace) { return ReplaceGame(replace); },
    }};
    // Set once a restore or an import replaced the game in the store: nothing more is stored.
    bool gameReplaced = false;
};
