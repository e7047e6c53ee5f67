#include "game/Controller.h"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Model.h"
#include "core/Rounding.h"
#include "core/SavedPiece.h"
#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "features/Boost.h"
#include "features/Collectible.h"
#include "features/DailyGifts.h"
#include "features/DailyMission.h"
#include "features/Inventory.h"
#include "features/Shop.h"
#include "features/SkillBuilder.h"
#include "features/Statistics.h"
#include "features/WorldMap.h"
#include "game/SplashScene.h"
#include "game/StationPopups.h"
#include "mine/BoostBinding.h"
#include "mine/Elevator.h"
#include "mine/Environment.h"
#include "mine/Fence.h"
#include "mine/LoadedManagers.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "services/LeaderboardService.h"
#include "services/MyAdvertisement.h"
#include "services/Tracking.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"
#include "ui/Tutorial.h"

Controller* Controller::instance = nullptr;

namespace {

// Steps 7 and 8 of the tutorial (hiring managers) wait until the player has this much cash.
constexpr double kTutorialManagerCash = 160;

// A save without the permanent offline multiplier (0, as absent fields read) means none: x1,
// not a mine that never earns offline again.
double IdleCashBoostOf(const Database::Data& data) { return data.idleCashBoost <= 0 ? 1.0 : data.idleCashBoost; }

} // namespace

Controller::Controller(Collaborators collaborators)
    : cashLabel(collaborators.graphic.mainScreen.cash), superCashLabel(collaborators.graphic.mainScreen.superCash),
      idleCashLabel(collaborators.graphic.mainScreen.idleCash), c(collaborators), itemBoost(c.boost.itemBoost),
      upgrades(UpgradeFlow::Collaborators{
          .economy = c.model,
          .mineShaftOffset = c.setting.mineShaft.mineShaftOffset,
          .graphic = c.graphic,
          .sound = c.sound,
          .wallet = wallet,
          .elevator = c.elevator,
          .warehouse = c.warehouse,
          .shafts = mineShafts,
          .payLevels = [this](std::int32_t step, std::int32_t bonus) { PayLevels(step, bonus); },
          .updateIdleCash = [this] { UpdateIdleCash(); },
          .mineMultiplier = [this] { return MineMultiplier(); },
      }),
      income(OfflineIncome::Collaborators{
          .terms = OfflineIncome::TermsOf(c.setting),
          .clock = c.clock,
          .graphic = c.graphic,
          .notify = c.notify,
          .sound = c.sound,
          .wallet = wallet,
          .elevator = c.elevator,
          .warehouse = c.warehouse,
          .shafts = mineShafts,
          .savedAt = [this] { return CurrentMine().offline; },
          .multiply =
              [this](double amount) {
                  // Left to right, as the saved record has them.
                  return amount * static_cast<double>(OfflineMultiplier(CurrentMine())) * IdleCashBoostOf(data);
              },
          .showReward =
              [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
                  ShowReward(std::move(onRewarded), std::move(onFailed));
              },
          .closeAllPopups = [this] { CloseAllPopup(); },
          .clearCompletedEvent = [this] { ClearCompletedEvent(); },
          .recollectOffer =
              [this](std::int32_t seconds, double amount) {
                  if (recollectOffer) recollectOffer(seconds, amount);
              },
          .payCollected =
              [this](double cash) {
                  if (collectCash) {
                      collectCash(cash);
                  } else {
                      SetCash(cash);
                  }
              },
      }),
      travel(MineTravel::Collaborators{
          .scenes = c.scenes,
          .database = c.database,
          .setting = c.setting,
          .model = c.model,
          .wallet = wallet,
          .data = data,
          .saveData = [this] { SaveData(); },
          .notEnoughCash = [this] { NotEnoughCash(); },
          .closeWorldMap = [this] { CloseWorldMap(); },
          .onPrestige =
              [this] {
                  if (c.statistics) c.statistics->Prestiged();
                  UpgradeSkillTree();
                  // The mine starts over with a fresh record: an offer still waiting is paid first.
                  if (income.OfflineCash() > 0) income.CollectIdleCash();
              },
          .beforePrestige = [this] { backupSchedule.BackUp(SaveBackups::Kind::Prestige); },
      }),
      unlocking(ShaftUnlocking::Collaborators{
          .setting = c.setting,
          .layout = c.layout,
          .model = c.model,
          .sound = c.sound,
          .notify = c.notify,
          .wallet = wallet,
          .elevator = c.elevator,
          .mine = *this,
          .fenceHost = *this,
          .shafts = mineShafts,
          .fences = c.fenceGroup,
          .data = data,
          .marker = {barrier, unlockButton, unlockPriceLabel, debrisParticle, debrisPosition},
          .showConfirm = [this](std::function<void()> action,
                                std::string text) { ShowConfirm(std::move(action), std::move(text)); },
          .updateIdleCash = [this] { UpdateIdleCash(); },
          .mineMultiplier = [this] { return MineMultiplier(); },
          .onShaftBuilt =
              [this](MineShaft& shaft) {
                  if (onShaftBuilt) onShaftBuilt(shaft);
              },
          .onFifthShaft = [this] { AskForRating(); },
          .onShaftBought =
              [this] {
                  if (c.statistics) c.statistics->ShaftBought();
              },
          .onBarrierOpened =
              [this] {
                  if (data.mission) return;
                  data.mission = true;
                  SaveData();
                  c.database.SetData(data);
                  c.dailyMission.Initialize();
              },
      }) {
    // What follows every change of cash, in this order: the label, then every button that
    // depends on what the player can afford.
    wallet.OnCashChanged([this](double cash) { c.graphic.CashDisplay(cash); });
    wallet.OnCashChanged([this](double) { CheckUpdateMineShaft(); });
    wallet.OnCashChanged([this](double) { CheckUpdateElevator(); });
    wallet.OnCashChanged([this](double) { CheckUpdateWarehouse(); });
    wallet.OnCashChanged([this](double) { CheckUnlockNewShaft(); });
    wallet.OnCashChanged([this](double) { CheckUnlockFence(); });
    wallet.OnCashChanged([this](double) { CheckHireManager(); });
    wallet.OnSuperCashChanged([this](std::int32_t superCash) { c.graphic.SuperCashDisplay(superCash); });
    // Spent cash and any change of super cash are stored soon: a purchase is never lost.
    wallet.OnCashChanged([this](double cash) {
        if (cash < lastCash) autosave.Soon();
        lastCash = cash;
    });
    wallet.OnSuperCashChanged([this](std::int32_t) { autosave.Soon(); });
    wallet.OnCashEarned([this](double cash) {
        if (countsEarnings && c.statistics) c.statistics->Earned(cash);
    });
    instance = this;
    MapRecord();
    c.manager.Bind(*this);
    BindBoostAndInventory();
    barrier.position = c.layout.barrierPosition;
    unlockButton.onClicked.push_back([this] { UnlockMineShaftWithCash(); });
    unlockSuperCashButton.onClicked.push_back([this] { UnlockMineShaftWithSuperCash(); });
    station_popups::Bind(c.graphic, c.manager, upgrades);
    // The collect popup is the screen's; its buttons pay out through the controller.
    c.graphic.collectPopup.collectButton.onClicked.push_back([this] { CollectIdleCash(); });
    c.graphic.collectPopup.claimButton.onClicked.push_back([this] { CollectIdleCash(); });
    c.graphic.collectPopup.doubleButton.onClicked.push_back([this] { DoubleIdleCashReward(); });
    c.graphic.shaftCount = [this] { return ShaftCount(); };
    // The mine never has more shafts than this; the elevator keeps a pointer to the list, not to
    // its entries, so this only spares the reallocations.
    mineShafts.reserve(static_cast<std::size_t>(std::max(0, c.setting.mineShaft.maxFloor)));
}

Controller::~Controller() {
    station_popups::Unbind(c.graphic);
    if (instance == this) instance = nullptr;
}

// ---- Start-up ------------------------------------------------------------------------------

void Controller::Start() {
    firstStartGame = true;
    data = c.database.GetData();
    LoadMineFirstTime();
    away = income.SecondsAway();
    record.Load(data);
    countsEarnings = true;
    // Loading changed nothing the store does not hold already.
    autosave.Stored();
    // A save that could not be read was kept aside: the player hears what happened and where.
    if (auto problem = c.database.TakeNotice()) {
        c.notify.ShowNotification(*problem);
        c.sound.Play(Constant::notification);
    }
}

void Controller::MapRecord() {
    // The pieces in the mine's start-up order. The mine's own pieces work on the controller's
    // record, which is the one every load and save is handed.
    record.Add("skill tower", c.skillBuilder);
    if (c.statistics) record.Add("statistics", *c.statistics);
    record.Add("collectibles", c.collectible);
    record.Add("mine look", [this](Database::Data&) { LoadEnvironment(); }, {});
    record.Add("daily gifts", c.dailyGifts);
    record.Add(
        "shafts", [this](Database::Data&) { LoadMineShaft(); },
        [this](Database::Data&) {
            auto& saved = CurrentMine().mineShaft;
            saved.resize(mineShafts.size());
            for (std::size_t i = 0; i < mineShafts.size(); ++i)
                saved[i] = mineShafts[i]->Property();
        });
    record.Add(
        "c.elevator", [this](Database::Data&) { LoadElevator(); },
        [this](Database::Data&) { CurrentMine().elevator = c.elevator.Property(); });
    record.Add(
        "c.warehouse", [this](Database::Data&) { LoadWarehouse(); },
        [this](Database::Data&) { CurrentMine().warehouse = c.warehouse.Property(); });
    record.Add("c.inventory", c.inventory);
    record.Add(
        "managers", [this](Database::Data&) { LoadManager(); },
        [this](Database::Data& saved) {
            saved.cards = c.manager.Cards;
            CurrentMine().profile = Values(c.manager.Profiles);
        });
    record.Add(
        "barriers", [this](Database::Data&) { LoadFence(); },
        [this](Database::Data&) {
            if (const auto fence = unlocking.SavedFence()) CurrentMine().fence = *fence;
        });
    record.Add(
        "daily missions",
        [this](Database::Data& saved) {
            if (ShaftCount() >= 6 && !saved.mission) {
                saved.mission = true;
                c.database.SetData(saved);
            }
            c.dailyMission.Load(saved);
        },
        [this](Database::Data& saved) { c.dailyMission.Save(saved); });
    record.Add(
        "currencies and income",
        [this](Database::Data&) {
            income.Restore(CurrentMine());
            Initialize();
        },
        [this](Database::Data& saved) {
            // Coins still flying are the player's: a quit or a crash mid-flight keeps them.
            saved.cash = wallet.Cash() + (cashInFlight ? cashInFlight() : 0.0);
            saved.superCash = wallet.SuperCash();
            Database::Mine& mine = CurrentMine();
            mine.idleCash = income.IdleCash();
            mine.offline = c.clock.Now().ToText();
            income.SaveOffer(mine);
        });
    record.Add(
        "boosts", [this](Database::Data& saved) { LoadBoost(saved); },
        [this](Database::Data& saved) { c.boost.Save(saved); });
    record.Add("leaderboard", [this](Database::Data&) { LoadLeaderboard(); }, {});
}

void Controller::LoadBoost(Database::Data& saved) {
    c.boost.Load(saved, away, c.setting.boost.duration, c.setting.boost.maxDuration, c.setting.boost.effective);
}

void Controller::LoadMineFirstTime() {
    if (data.mine.empty()) {
        data.cash = c.setting.configuration.startedCash;
        data.Initialize();
    }
    // A mine index without a mine record would leave nothing to play: the first mine is played.
    if (data.targetMine < 0 || static_cast<std::size_t>(data.targetMine) >= data.mine.size()) {
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("the saved game plays mine {}, which it does not have; mine 0 is played instead",
                                data.targetMine));
        data.targetMine = 0;
    }
}

void Controller::LoadEnvironment() {
    mineral = static_cast<Mineral>(data.targetMine);
    c.environment.Initialize(mineral);
}

void Controller::LoadMineShaft() {
    const float offset = c.setting.mineShaft.mineShaftOffset;
    const std::vector<MineShaftProperties>& saved = CurrentMine().mineShaft;
    totalMineShaftLevel = 0;
    for (std::size_t i = 0; i < saved.size(); ++i) {
        MineShaftProperties properties = saved[i];
        // A shaft's floor is its place in the list; prices and managers go by it.
        properties.floor = static_cast<std::int32_t>(i);
        engine::Vector3 position = barrier.position - engine::Vector3{0, offset * static_cast<float>(i), 0};
        unlocking.BuildShaft(position, properties);
        totalMineShaftLevel += properties.level;
    }
    UpdateBarrier();
}

void Controller::LoadElevator() {
    const float offset = c.setting.mineShaft.mineShaftOffset;
    if (!mineShafts.empty()) {
        c.elevator.SetProperty(CurrentMine().elevator);
    } else {
        c.elevator.SetProperty(c.model.GetElevatorProperty(offset, 1, 0));
    }
    c.elevator.SetMineShafts(&mineShafts);
    c.elevator.Initialize(offset);
}

void Controller::LoadWarehouse() {
    if (!mineShafts.empty()) {
        c.warehouse.SetProperty(CurrentMine().warehouse);
    } else {
        const float distance = c.warehouse.GatheringPoint().x - c.warehouse.ExploitedPoint().x;
        c.warehouse.SetProperty(c.model.GetWarehouseProperty(distance, 1, 0));
    }
    c.warehouse.Initialize();
}

void Controller::LoadManager() {
    Database::Mine& mine = CurrentMine();
    // A mine reset for the first time before it had a shaft keeps no managers.
    if (!mine.profile.empty() && mineShafts.empty() && mine.resetCount == 1) mine.profile.clear();
    c.manager.Profiles = Shared(mine.profile);
    if (!data.cards) data.cards.emplace();
    c.manager.Cards = *data.cards;
    c.model.SetCards(&c.manager.Cards);
    for (const auto& profile : c.manager.Profiles) {
        if (profile->assign) AssignLoadedManager(profile);
    }
}

bool Controller::AssignLoadedManager(const std::shared_ptr<Profile>& profile) {
    return ::AssignLoadedManager(*this, profile);
}

void Controller::LoadFence() { unlocking.LoadFences(away); }

void Controller::Initialize() {
    // The live values start at 0, so these make them the saved ones.
    SetCash(data.cash);
    SetSuperCash(data.superCash);
    UpdateIdleCash();
    UpdateOfflineCash();
}

void Controller::BindBoostAndInventory() {
    BindBoost(c.boost, *this, c.scheduler);
    c.inventory.Bind(c.boost);
    c.inventory.inventoryButton.onClicked.push_back([this] { InventoryDisplay(); });
    c.inventory.closeButton.onClicked.push_back([this] { CloseInventoryPopup(); });
    c.graphic.settingPopup.backupsButton.onClicked.push_back([this] {
        c.graphic.CloseAllPopup();
        backupScreen.Open();
    });
}

bool Controller::ReplaceGame(const std::function<void()>& replace) {
    StoreData();
    try {
        replace();
    } catch (const std::exception& e) {
        c.notify.ShowNotification(fmt::format("{} Nothing was changed.", e.what()));
        c.sound.Play(Constant::notification);
        return false;
    }
    gameReplaced = true;
    autosave.Stored();
    c.database.Reload();
    c.database.AddNotice("Your game is replaced; the game you played before is kept as a backup.");
    c.scenes.LoadScene(SplashScene::sceneName);
    return true;
}

void Controller::LoadLeaderboard() {
    const std::int32_t score = c.elevator.Property().level + c.warehouse.Property().level + totalMineShaftLevel;
    data.totalLevel = score + data.totalLvlBeforeReset;
    ReportTotalLevel(score);
}

// ---- Currencies and state -------------------------------------------------------------------

void Controller::SetCash(double value) { wallet.AddCash(value); }

void Controller::SetSuperCash(std::int32_t value) { wallet.AddSuperCash(value); }

double Controller::GetInstantCash() const { return c.model.GetInstantCash(income.IdleCash()); }

void Controller::SaveData() { record.Save(data); }

void Controller::StoreData() {
    if (gameReplaced) return;
    SaveData();
    if (c.database.SetData(data)) {
        autosave.Stored();
        storeFailing = false;
        return;
    }
    // The state stays in memory and the next store writes it; the player hears of it once.
    autosave.Failed();
    if (storeFailing) return;
    storeFailing = true;
    c.notify.ShowNotification(
        fmt::format("Your game could not be saved ({}). It is tried again.", c.database.WriteProblem()));
    c.sound.Play(Constant::notification);
}

std::shared_ptr<Profile> Controller::GetManagerProfile(Position position, bool noJunior) {
    Database::Mine& mine = CurrentMine();
    std::int32_t& counter = position == Position::Elevator    ? mine.elevatorRecruitment
                            : position == Position::Warehouse ? mine.warehouseRecruitment
                                                              : mine.mineShaftRecruitment;
    const std::int32_t before = counter;
    ++counter;
    if (c.statistics) c.statistics->ManagerHired();
    if (noJunior) {
        // The balance file is refused unless a grade above Junior can be drawn, so this ends.
        std::shared_ptr<Profile> profile;
        do {
            profile = c.model.GetManagerProfile(position, 0);
        } while (profile->experience == Experience::Junior);
        autosave.Soon();
        CheckHireManager();
        return profile;
    }
    autosave.Soon();
    const double price = c.model.GetManagerPrice(before, position);
    SetCash(-price);
    return c.model.GetManagerProfile(position, price);
}

void Controller::ReportTotalLevel(std::int32_t totalLevel) {
    // Dropped without a word while the player is not signed in.
    if (LeaderboardService* leaderboard = LeaderboardService::Instance)
        leaderboard->ReportScore(leaderboard->LeaderboardId(), totalLevel);
}

// ---- Changes of scene -----------------------------------------------------------------------

void Controller::EnterMine(std::int32_t index) { travel.EnterMine(index); }
void Controller::UnlockMine(std::int32_t index) { travel.UnlockMine(index); }
void Controller::ResetMine(std::int32_t index) { travel.ResetMine(index); }
bool Controller::ComeInMission() {
    // The started mission is written before the scene changes, so a game killed on the way opens
    // the mission mine at its next start. Unwritten, it would be gone with the next crash: the
    // player stays here, hears why, and the store is tried again as usual.
    StoreData();
    if (storeFailing) {
        c.notify.ShowNotification(
            fmt::format("The mission did not start: your game could not be saved ({}).", c.database.WriteProblem()));
        c.sound.Play(Constant::notification);
        return false;
    }
    c.scenes.LoadScene(SplashScene::sceneName);
    return true;
}
void Controller::ComeInEventMine() { travel.ComeInEventMine(); }

void Controller::CloseWorldMap() {
    if (worldMap) {
        worldMap->CloseWorldMap();
    } else {
        c.graphic.ShowPopup(false, GraphicGame::Dialog::WorldMap);
    }
}

// ---- Popups ---------------------------------------------------------------------------------

void Controller::SetActiveDailyButton() { c.dailyGifts.ActiveDailyButton(); }

void Controller::CloseAllPopup() {
    // The tower builds a waiting floor as it closes.
    if (c.skillBuilder.IsOpen()) c.skillBuilder.ClosePrestigeTower();
    c.graphic.CloseAllPopup();
}

void Controller::UpgradeSkillTree() { c.skillBuilder.UpgradeSkillTree(); }

void Controller::CloseElevatorPopup() { upgrades.Close(Position::Elevator); }

void Controller::CloseMineShaftPopup() { upgrades.Close(Position::MineShaft); }

void Controller::CloseWarehousePopup() { upgrades.Close(Position::Warehouse); }

void Controller::SettingDisplay() { c.graphic.ShowPopup(true, GraphicGame::Dialog::Setting); }

void Controller::CloseSettingPopup() { c.graphic.ShowPopup(false, GraphicGame::Dialog::Setting); }

void Controller::InventoryDisplay() { c.graphic.ShowPopup(true, GraphicGame::Dialog::Inventory); }

void Controller::CloseInventoryPopup() { c.graphic.ShowPopup(false, GraphicGame::Dialog::Inventory); }

// ---- Upgrades ------------------------------------------------------------------------------

void Controller::SetUpgradeElevatorStep(std::int32_t step) { upgrades.SetStep(Position::Elevator, step); }
void Controller::SetUpgradeMineShaftStep(std::int32_t step) { upgrades.SetStep(Position::MineShaft, step); }
void Controller::SetUpgradeWarehouseStep(std::int32_t step) { upgrades.SetStep(Position::Warehouse, step); }
void Controller::MineShaftPropertyDisplay(MineShaft& shaft) { upgrades.Show(shaft); }
void Controller::ElevatorPropertyDisplay() { upgrades.Show(c.elevator); }
void Controller::WarehousePropertyDisplay() { upgrades.Show(c.warehouse); }
void Controller::UpgradeMineShaft() { upgrades.Buy(Position::MineShaft); }
void Controller::UpgradeElevator() { upgrades.Buy(Position::Elevator); }
void Controller::UpgradeWarehouse() { upgrades.Buy(Position::Warehouse); }

void Controller::PayLevels(std::int32_t step, std::int32_t bonus) {
    // Widened: a long game's level sum stops at the largest count instead of wrapping round.
    data.totalLevel = static_cast<std::int32_t>(std::min<std::int64_t>(
        static_cast<std::int64_t>(data.totalLevel) + step, std::numeric_limits<std::int32_t>::max()));
    ReportTotalLevel(data.totalLevel);
    if (bonus >= 1) {
        SetSuperCash(bonus);
        c.sound.Play(Constant::bonus);
        ShowSuperCashBonus(bonus);
    }
}

// ---- Pause, resume, quit --------------------------------------------------------------------

void Controller::OnPause(bool value) {
    if (value) {
        paused = true;
        StoreData();
        return;
    }
    // Only a return after a pause is charged: the time away counts from the save made then.
    if (!firstStartGame || !paused) return;
    paused = false;
    Resume();
}

void Controller::OnQuit() {
    StoreData();
    // Once more before giving up: what is still unsaved then goes to a rescue copy beside the save.
    if (c.database.Unsaved()) StoreData();
}

void Controller::Resume() {
    away = income.SecondsAway();
    const std::int32_t step = c.setting.mineShaft.barrierUnlockStep;
    if (Fence* fence = unlocking.FenceAt(CurrentMine().fenceIndex / step - 1)) fence->Return(away);
    if (data.mission) c.dailyMission.Initialize();
    UpdateOfflineCash();
    c.dailyGifts.Initialize();
    c.shop.Initialize();
    LoadBoost(data);
    // Last: what it does may store the game, which by now has the whole time away charged.
    if (onReturn) onReturn(away);
}

// ---- Idle and offline income ----------------------------------------------------------------

void Controller::UpdateIdleCash() {
    // The mine's income changed: a manager came or went, a station was bought or upgraded.
    autosave.Soon();
    income.UpdateIdleCash();
    const double idleCash = income.IdleCash();
    if (idleCash > 0) {
        unlockSuperCash.text = fmt::format("{}", c.model.GetMineShaftPriceWithSuperCash(ShaftCount(), idleCash));
    }
    // Priced by idle income, the super cash unlock makes no sense in a mine that has none.
    unlockSuperCash.active = idleCash > 0;
}

// ---- Platform services ----------------------------------------------------------------------

void Controller::ShowConfirm(std::function<void()> action, std::string text) {
    if (showConfirm) {
        showConfirm(std::move(action), std::move(text));
        return;
    }
    c.graphic.GetConfirm().ShowConfirm(std::move(action), text);
}

void Controller::ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) {
    // A reward is stored soon after it is paid.
    onRewarded = [this, reward = std::move(onRewarded)] {
        if (c.statistics) c.statistics->VideoWatched();
        if (reward) reward();
        autosave.Soon();
    };
    if (showRewardedVideo) {
        showRewardedVideo(std::move(onRewarded), std::move(onFailed));
        return;
    }
    MyAdvertisement* ads = MyAdvertisement::instance;
    if (ads && ads->IsReady()) {
        ads->ShowReward(std::move(onRewarded), std::move(onFailed));
    } else if (onFailed) {
        onFailed();
    }
}

// ---- Affordability --------------------------------------------------------------------------

void Controller::CheckUpdateMineShaft() { upgrades.CheckAffordable(Position::MineShaft); }

void Controller::CheckUpdateElevator() {
    if (GetCash() >= kTutorialManagerCash && c.store.GetInt(Tutorial::key, 0) == 6) c.tutorial.ActiveStep(7);
    upgrades.CheckAffordable(Position::Elevator);
}

void Controller::CheckUpdateWarehouse() {
    if (GetCash() >= kTutorialManagerCash && c.store.GetInt(Tutorial::key, 0) == 7) c.tutorial.ActiveStep(8);
    upgrades.CheckAffordable(Position::Warehouse);
}

void Controller::CheckUnlockNewShaft() { unlocking.CheckUnlockNewShaft(); }

void Controller::CheckUnlockFence() { unlocking.CheckUnlockFence(); }

void Controller::CheckHireManager() {
    // Until the mine exists (before Start) there is no counter to price a hire by.
    if (data.targetMine < 0 || static_cast<std::size_t>(data.targetMine) >= data.mine.size()) return;
    const Database::Mine& mine = CurrentMine();
    double price = 0;
    if (c.manager.ElevatorManagerDisplay())
        price = c.model.GetManagerPrice(mine.elevatorRecruitment, Position::Elevator);
    if (c.manager.MineShaftManagerDisplay())
        price = c.model.GetManagerPrice(mine.mineShaftRecruitment, Position::MineShaft);
    if (c.manager.WarehouseManagerDisplay())
        price = c.model.GetManagerPrice(mine.warehouseRecruitment, Position::Warehouse);
    c.manager.UpdateHireManager(price, price <= wallet.Cash());
}

// ---- Unlocking shafts -----------------------------------------------------------------------

void Controller::UnlockMineShaftWithCash() { unlocking.UnlockWithCash(); }
void Controller::UnlockMineShaftWithSuperCash() { unlocking.UnlockWithSuperCash(); }
void Controller::UnlockMineShaft() { unlocking.UnlockMineShaft(); }
void Controller::UpdateBarrier() { unlocking.UpdateBarrier(); }

void Controller::RewriteAmounts() {
    UpdateBarrier();
    UpdateIdleCash();
    // Every listener of the cash writes its label again; no cash changes hands.
    SetCash(0);
}
void Controller::UpdateFence() { unlocking.UpdateFence(); }
void Controller::UnlockFence() { unlocking.UnlockFence(); }
Fence* Controller::CurrentFence() { return unlocking.CurrentFence(); }

// ---- Helpers --------------------------------------------------------------------------------

float Controller::MineMultiplier() {
    return c.model.GetMineMultiplier(static_cast<Mineral>(data.targetMine), CurrentMine().resetCount);
}

void Controller::NotEnoughCash() {
    c.notify.ShowNotification(Constant::notEnoughCash);
    c.sound.Play(Constant::notification);
}
