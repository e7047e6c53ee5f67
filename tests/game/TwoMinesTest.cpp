// The parts a mine is built from (wallet, upgrade flow, offline income, save mapping) serve a
// second mine of another balance record: a small mine assembled from them by hand runs beside
// the whole main game in one process, and nothing one of them does reaches the other.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Model.h"
#include "core/Rounding.h"
#include "core/Utilities.h"
#include "core/Wallet.h"
#include "engine/Random.h"
#include "game/OfflineIncome.h"
#include "game/SaveMapping.h"
#include "game/UpgradeFlow.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "support/FakeMineHost.h"
#include "support/GameHarness.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"

namespace {

using testing_support::FakeMineHost;
using testing_support::GameHarness;

// A mine of its own balance, from the shipped one: dearer upgrades that grow faster, and a wallet
// that starts rich.
Setting SmallBalance(Setting setting) {
    setting.configuration.startedCash = 5000;
    setting.elevator.baseUpgradePrice *= 3;
    setting.warehouse.baseUpgradePrice *= 3;
    setting.configuration.idleCashRate = 50;
    return setting;
}

// A second mine built from the shared parts, the way a side mine's controller puts them together.
struct SmallMine {
    explicit SmallMine(const Setting& shipped, const MineLayout& layout)
        : setting(SmallBalance(shipped)), model(setting, random),
          graphic(host.sound, notify, host.collectible, confirm), elevator(host, layout.elevator),
          warehouse(host, elevator, layout.warehouse),
          upgrades(UpgradeFlow::Collaborators{
              .economy = model,
              .mineShaftOffset = setting.mineShaft.mineShaftOffset,
              .graphic = graphic,
              .sound = host.sound,
              .wallet = wallet,
              .elevator = elevator,
              .warehouse = warehouse,
              .shafts = shafts,
              .payLevels = [this](std::int32_t step, std::int32_t) { levelsBought += step; },
              .updateIdleCash = [this] { income.UpdateIdleCash(); },
              .mineMultiplier = [] { return 1.0F; },
          }),
          income(OfflineIncome::Collaborators{
              .terms = OfflineIncome::TermsOf(setting),
              .clock = host.clock,
              .graphic = graphic,
              .notify = notify,
              .sound = host.sound,
              .wallet = wallet,
              .elevator = elevator,
              .warehouse = warehouse,
              .shafts = shafts,
              .savedAt = [this] { return data.mine[0].offline; },
              .multiply = {},
              .showReward = {},
              .closeAllPopups = [this] { graphic.CloseAllPopup(); },
              .clearCompletedEvent = {},
              .recollectOffer = {},
              .payCollected = {},
          }) {
        wallet.OnCashChanged([this](double cash) { graphic.CashDisplay(cash); });
        wallet.OnCashChanged([this](double) {
            upgrades.CheckAffordable(Position::Elevator);
            upgrades.CheckAffordable(Position::Warehouse);
        });
        record.Add(
            "stations",
            [this](Database::Data& saved) {
                const Database::Mine& mine = saved.mine[0];
                elevator.SetProperty(mine.elevator);
                elevator.SetMineShafts(&shafts);
                elevator.Initialize(setting.mineShaft.mineShaftOffset);
                warehouse.SetProperty(mine.warehouse);
                warehouse.Initialize();
            },
            [this](Database::Data& saved) {
                saved.mine[0].elevator = elevator.Property();
                saved.mine[0].warehouse = warehouse.Property();
            });
        record.Add(
            "cash", [this](Database::Data& saved) { wallet.AddCash(saved.cash); },
            [this](Database::Data& saved) { saved.cash = wallet.Cash(); });
    }

    void Start() {
        data.cash = setting.configuration.startedCash;
        data.Initialize();
        data.mine[0].elevator = model.GetElevatorProperty(setting.mineShaft.mineShaftOffset, 1, 0);
        data.mine[0].warehouse =
            model.GetWarehouseProperty(warehouse.GatheringPoint().x - warehouse.ExploitedPoint().x, 1, 0);
        record.Load(data);
    }

    FakeMineHost host;
    Setting setting;
    engine::SeededRandom random{3};
    Model model;
    Notify notify;
    Confirm confirm;
    GraphicGame graphic;
    Wallet wallet;
    Elevator elevator;
    Warehouse warehouse;
    std::vector<std::unique_ptr<MineShaft>> shafts;
    Database::Data data;
    UpgradeFlow upgrades;
    OfflineIncome income;
    SaveMapping record;
    std::int32_t levelsBought = 0;
};

TEST(TwoMinesTest, ASecondMineOfAnotherBalanceIsBuiltFromTheSamePartsAndStaysApart) {
    GameHarness main;
    Controller& gold = main.StartGame();
    SmallMine small(main.setting, main.layout);
    small.Start();
    const double goldCash = gold.GetCash();
    EXPECT_EQ(small.wallet.Cash(), 5000);
    EXPECT_EQ(small.graphic.mainScreen.cash.text, Utilities::ConvertCash(5000));

    // The small mine's upgrade popup offers and charges by its own balance.
    small.upgrades.Show(small.elevator);
    ASSERT_TRUE(small.upgrades.IsOpen(Position::Elevator));
    const double price = RoundEven(small.model.GetUpgradePrice(0, 1, 1, Position::Elevator));
    EXPECT_GT(price, 2 * main.Scene().model.GetUpgradePrice(0, 1, 1, Position::Elevator));
    EXPECT_EQ(small.graphic.elevatorPopup.upgradePrice.text, Utilities::ConvertCash(price));
    const std::string levelOne = small.graphic.elevatorPopup.level.text;
    small.upgrades.Buy(Position::Elevator);
    EXPECT_EQ(small.elevator.Property().level, 2);
    EXPECT_EQ(small.wallet.Cash(), 5000 - price);
    EXPECT_EQ(small.levelsBought, 1);
    // The cash listeners showed the open popup again from the new level.
    EXPECT_NE(small.graphic.elevatorPopup.level.text, levelOne);

    // Nothing of it reached the main mine: its cash, its label, its popups and its elevator.
    EXPECT_EQ(gold.GetCash(), goldCash);
    EXPECT_EQ(gold.cashLabel.text, Utilities::ConvertCash(goldCash));
    EXPECT_FALSE(gold.IsElevatorPopupOpen());
    EXPECT_EQ(gold.GetElevator().Property().level, 1);

    // The main mine buys by its own balance; the small one's wallet does not move.
    gold.SetCash(1e6);
    gold.ElevatorPropertyDisplay();
    gold.UpgradeElevator();
    EXPECT_EQ(gold.GetElevator().Property().level, 2);
    EXPECT_EQ(gold.GetGraphic().elevatorPopup.level.text, small.graphic.elevatorPopup.level.text);
    EXPECT_EQ(small.wallet.Cash(), 5000 - price);
    EXPECT_EQ(small.elevator.Property().level, 2);

    // Both run their frames; each record holds its own mine.
    for (int i = 0; i < 120; ++i) {
        main.RunFrames(1);
        small.host.scheduler.Step(1.0 / 60);
    }
    gold.StoreData();
    small.record.Save(small.data);
    EXPECT_EQ(main.Stored().mine[0].elevator.level, 2);
    EXPECT_EQ(main.Stored().cash, gold.GetCash());
    EXPECT_EQ(small.data.cash, 5000 - price);
    EXPECT_EQ(small.data.mine[0].elevator.level, 2);
}

} // namespace
