/*
 * Drives the manager roster of a running game, mainly through its buttons, and checks the outcome
 * in the stations, the cash, the listed rows and the saved data. The fixture starts a mine with
 * two shafts and puts a stub in place of the rewarded video, which answers before the call
 * returns. Hiring and listing work on the station whose popup is open, so a test opens one before
 * it hires. A hired profile is shared by the roster, its row and its station, which is why
 * managers are compared by pointer and a change made in one place shows in the others.
 */
#include "mine/Manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "game/Controller.h"
#include "mine/Elevator.h"
#include "mine/MineShaft.h"
#include "mine/OverviewItem.h"
#include "mine/ProfileItem.h"
#include "mine/Warehouse.h"
#include "support/GameHarness.h"
#include "ui/GraphicGame.h"

namespace {

using testing_support::GameHarness;

// A running main mine with two shafts and plenty of cash, whose three station kinds hire from
// 1000 with a growth factor of 1.5. Rewarded videos are watched at once unless a test refuses them.
class ManagerTest : public ::testing::Test {
protected:
    // The prices and the stored Tutorial value are set before StartGame, so the game starts out
    // with them. With a base of 1000 and a factor of 1.5, successive hires of one kind cost 1000,
    // 1500 and 2250.
    void SetUp() override {
        for (auto* kind : {&h.setting.elevator.baseManagerPrice, &h.setting.warehouse.baseManagerPrice,
                           &h.setting.mineShaft.baseManagerPrice})
            *kind = 1000;
        for (auto* factor : {&h.setting.elevator.hireManagerFactor, &h.setting.warehouse.hireManagerFactor,
                             &h.setting.mineShaft.hireManagerFactor})
            *factor = 1.5F;
        h.store.SetInt("Tutorial", 100);
        game = &h.StartGame();
        // SetCash adds its argument to the balance, as other tests here show by passing
        // differences. This amount covers both shafts and all the hires that follow.
        game->SetCash(1e9);
        game->UnlockMineShaftWithCash();
        game->UnlockMineShaftWithCash();
        // Shaft(0) and Shaft(1) index the list without a check, so a test must not go on with
        // fewer than two.
        ASSERT_EQ(game->MineShafts().size(), 2U);
        // Exactly one of the two callbacks runs, and it does so inside the call. A video hire or
        // sale is therefore complete when the click returns.
        game->showRewardedVideo = [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
            ++videos;
            if (videoWatched) {
                onRewarded();
            } else {
                onFailed();
            }
        };
    }

    Manager& Roster() { return h.Scene().manager; }
    Elevator& TheElevator() { return h.Scene().elevator; }
    Warehouse& TheWarehouse() { return h.Scene().warehouse; }
    MineShaft& Shaft(std::size_t floor) { return *game->MineShafts()[floor]; }
    // Takes a new copy at each call and returns a reference to it, so the numbers are current at
    // the call; a reference kept from earlier changes with the next one.
    const Database::Mine& Mine() { return mineRecord = game->Data().mine[0], mineRecord; }

    // A paid hire from the open popup; returns what it cost.
    double PaidHire() {
        // The price is measured as the drop in cash, so a hire that was refused shows as 0.
        const double before = game->GetCash();
        Roster().hireButton.Click(false);
        return before - game->GetCash();
    }
    // Goes through the video button. It returns the cash spent, which should be 0 whether the
    // video was watched or not.
    double VideoHire() {
        const double before = game->GetCash();
        Roster().videoHireButton.Click(false);
        return before - game->GetCash();
    }
    // Keeps the order of the rows, so a test can also check which manager is listed first.
    std::vector<std::shared_ptr<Profile>> ShownProfiles(const std::vector<ProfileItem*>& area) {
        std::vector<std::shared_ptr<Profile>> shown;
        for (ProfileItem* item : Manager::Shown(area))
            shown.push_back(item->GetProfile());
        return shown;
    }

    // Owns the whole game; the pointer below leads into it and is good only while it lives.
    GameHarness h;
    Controller* game = nullptr;
    Database::Mine mineRecord;
    // Set to false by a test to have the player turn the next videos down.
    bool videoWatched = true;
    int videos = 0;
};

// The price depends on how many managers of that kind were hired before, by whatever means. The
// free video hire therefore moves the next price from 1500 to 2250.
TEST_F(ManagerTest, PaidHiresGrowByTheFactorAndAVideoHireCountsAsAHire) {
    Roster().ManagerPropertyDisplay(TheElevator());
    EXPECT_EQ(Roster().hirePriceLabel.text, Utilities::ConvertCash(1000));
    EXPECT_EQ(PaidHire(), 1000);
    EXPECT_EQ(Roster().hirePriceLabel.text, Utilities::ConvertCash(1500));
    EXPECT_EQ(VideoHire(), 0);
    EXPECT_EQ(Roster().hirePriceLabel.text, Utilities::ConvertCash(2250));
    EXPECT_EQ(PaidHire(), 2250);
    Roster().CloseManagerPopup();

    // Another kind keeps its own counter: it starts again at the base price.
    Roster().ManagerPropertyDisplay(TheWarehouse());
    EXPECT_EQ(PaidHire(), 1000);
    EXPECT_EQ(PaidHire(), 1500);
    Roster().CloseManagerPopup();
    // Every shaft shares the mine's shaft counter.
    Roster().ManagerPropertyDisplay(Shaft(0));
    EXPECT_EQ(PaidHire(), 1000);
    // Opened on the other shaft without closing first. The price goes on at 1500 because the
    // counter belongs to the mine and not to the floor.
    Roster().ManagerPropertyDisplay(Shaft(1));
    EXPECT_EQ(PaidHire(), 1500);

    // Three for the elevator, two for the warehouse and two for the shafts make the seven profiles
    // below.
    EXPECT_EQ(Mine().elevatorRecruitment, 3);
    EXPECT_EQ(Mine().warehouseRecruitment, 2);
    EXPECT_EQ(Mine().mineShaftRecruitment, 2);
    EXPECT_EQ(Roster().Profiles.size(), 7U);
    EXPECT_EQ(h.LastEffect(), "Paper");
    // Saved with the mine.
    game->StoreData();
    EXPECT_EQ(h.Stored().mine[0].profile.size(), 7U);
    EXPECT_EQ(h.Stored().mine[0].elevatorRecruitment, 3);
}

TEST_F(ManagerTest, AnUnaffordableHireIsNotOffered) {
    Roster().ManagerPropertyDisplay(TheElevator());
    // Passes the difference, which leaves exactly 999: one less than the first hire costs.
    game->SetCash(999 - game->GetCash());
    EXPECT_FALSE(Roster().hireButton.IsInteractable());
    // Calls the roster directly, past the disabled button, to show that the hire itself checks the
    // cash too.
    Roster().HireManager(false);
    EXPECT_EQ(game->GetCash(), 999);
    EXPECT_TRUE(Roster().Profiles.empty());
    EXPECT_EQ(Mine().elevatorRecruitment, 0);
    // Brings the balance to exactly 1000. Having just the price is enough, and the open popup
    // follows the change without being opened again.
    game->SetCash(1);
    EXPECT_TRUE(Roster().hireButton.IsInteractable());
    // With no popup open there is no station to hire for.
    Roster().CloseManagerPopup();
    // The 1000 would pay for a hire, so it is the missing station that prevents this one.
    Roster().HireManager(false);
    EXPECT_TRUE(Roster().Profiles.empty());
}

TEST_F(ManagerTest, AVideoHireIsNeverAJuniorAndARefusedVideoHiresNobody) {
    // Juniors are nearly all that is drawn; a video hire still never yields one.
    h.setting.recruiment.experienceRate = {{.rate = 97, .experience = Experience::Junior},
                                           {.rate = 2, .experience = Experience::Senior},
                                           {.rate = 1, .experience = Experience::Executive}};
    Roster().ManagerPropertyDisplay(Shaft(0));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(VideoHire(), 0);
    for (const auto& profile : Roster().Profiles) {
        EXPECT_NE(profile->experience, Experience::Junior);
        // A price of 0 is kept in the profile, and the refund of a later sale is reckoned from it.
        EXPECT_EQ(profile->price, 0);
    }

    videoWatched = false;
    VideoHire();
    EXPECT_EQ(Roster().Profiles.size(), 8U);
    // Still the 8 from before: a refused video must not raise the next price either.
    EXPECT_EQ(Mine().mineShaftRecruitment, 8);
    EXPECT_EQ(h.Scene().notify.label.text, Constant::noVideoReward);
    EXPECT_EQ(h.LastEffect(), "Notification");
}

TEST_F(ManagerTest, AReachedVideoHiresForTheStationItWasAskedForEvenAfterThePopupClosed) {
    std::function<void()> later;
    // Holds the reward back instead of giving it at once, like a video that ends some time after
    // it was asked for.
    game->showRewardedVideo = [&later](std::function<void()> onRewarded, std::function<void()>) {
        later = std::move(onRewarded);
    };
    Roster().ManagerPropertyDisplay(Shaft(1));
    Roster().HireManagerNoJunior();
    // Closing clears the station of the popup, so the pending hire must have remembered its own.
    Roster().CloseManagerPopup();
    // Calling an empty std::function would throw, so the test stops here if no video was asked
    // for.
    ASSERT_TRUE(later);
    later();
    ASSERT_EQ(Roster().Profiles.size(), 1U);
    EXPECT_EQ(Shaft(1).Profiles(), Roster().Profiles[0]);
    EXPECT_EQ(Roster().Profiles[0]->floor, 1);
}

TEST_F(ManagerTest, HiresFillAFreeStationFirstThenWaitUnassigned) {
    Roster().ManagerPropertyDisplay(Shaft(1));
    // The first hire takes the empty seat. The second finds it taken and waits, and it is not sent
    // to shaft 0 although that one is free.
    PaidHire();
    PaidHire();
    const auto first = Roster().Profiles[0];
    const auto second = Roster().Profiles[1];
    EXPECT_TRUE(first->assign);
    EXPECT_EQ(first->floor, 1);
    EXPECT_EQ(Shaft(1).Profiles(), first);
    EXPECT_FALSE(second->assign);
    EXPECT_FALSE(Shaft(0).HasManager());
    EXPECT_EQ(ShownProfiles(Roster().assignContent), std::vector{first});
    EXPECT_EQ(ShownProfiles(Roster().unassignContent), std::vector{second});
    // Only waiting managers are in the cache; one that takes a seat leaves it.
    EXPECT_EQ(Roster().Cache(), std::vector{second});

    // The shaft above lists the waiting manager too: shaft managers serve any floor.
    Roster().ManagerPropertyDisplay(Shaft(0));
    EXPECT_TRUE(ShownProfiles(Roster().assignContent).empty());
    EXPECT_EQ(ShownProfiles(Roster().unassignContent), std::vector{second});
}

TEST_F(ManagerTest, AssigningToAnOccupiedStationSendsTheManagerInChargeToTheList) {
    Roster().ManagerPropertyDisplay(TheElevator());
    PaidHire();
    PaidHire();
    const auto first = Roster().Profiles[0];
    const auto second = Roster().Profiles[1];
    // at() throws when no row is listed, where an index would read past the end.
    ProfileItem* waiting = Manager::Shown(Roster().unassignContent).at(0);
    ASSERT_EQ(waiting->GetProfile(), second);
    // A waiting manager can be assigned or sold. One in charge offers only to be unassigned, so it
    // has to leave its station before a sale.
    EXPECT_TRUE(waiting->assignButtonView.active);
    EXPECT_TRUE(waiting->sellButtonView.active);
    EXPECT_FALSE(waiting->unassignButtonView.active);

    // One click makes an exchange: the new manager takes the seat and the old one goes back to the
    // list, so neither is lost and the seat never holds two.
    waiting->assignButton.Click(false);
    EXPECT_EQ(TheElevator().Profiles(), second);
    EXPECT_TRUE(second->assign);
    EXPECT_FALSE(first->assign);
    EXPECT_EQ(ShownProfiles(Roster().assignContent), std::vector{second});
    EXPECT_EQ(ShownProfiles(Roster().unassignContent), std::vector{first});
    EXPECT_EQ(Roster().Cache(), std::vector{first});
    // Looked up again, because the exchange has changed which row shows which manager.
    ProfileItem* inCharge = Manager::Shown(Roster().assignContent).at(0);
    EXPECT_TRUE(inCharge->unassignButtonView.active);
    EXPECT_FALSE(inCharge->sellButtonView.active);
}

TEST_F(ManagerTest, AShaftManagerMovesToTheOpenShaftAndUnassigningFreesTheStation) {
    Roster().ManagerPropertyDisplay(Shaft(0));
    PaidHire();
    const auto manager = Roster().Profiles[0];
    // Leaves the manager in the roster, only without a station; the row moves from one area to the
    // other.
    Manager::Shown(Roster().assignContent).at(0)->unassignButton.Click(false);
    EXPECT_FALSE(Shaft(0).HasManager());
    EXPECT_FALSE(manager->assign);
    EXPECT_EQ(ShownProfiles(Roster().unassignContent), std::vector{manager});
    EXPECT_TRUE(ShownProfiles(Roster().assignContent).empty());

    Roster().ManagerPropertyDisplay(Shaft(1));
    Manager::Shown(Roster().unassignContent).at(0)->assignButton.Click(false);
    EXPECT_EQ(Shaft(1).Profiles(), manager);
    // The floor is rewritten from 0 to 1 on assignment. A stale floor would tie the manager to the
    // shaft it left.
    EXPECT_EQ(manager->floor, 1);
    EXPECT_FALSE(Shaft(0).HasManager());
}

TEST_F(ManagerTest, IdleIncomeFollowsTheManagersOfTheChain) {
    Roster().ManagerPropertyDisplay(Shaft(0));
    PaidHire();
    Roster().ManagerPropertyDisplay(TheElevator());
    PaidHire();
    // A shaft and the elevator have managers, but nothing sells the ore by itself yet, so the idle
    // income stays at zero until the warehouse has one too.
    EXPECT_EQ(game->GetIdleCash(), 0);
    Roster().ManagerPropertyDisplay(TheWarehouse());
    PaidHire();
    EXPECT_GT(game->GetIdleCash(), 0);
    // The popup is still open on the warehouse, so this frees the last link. One missing manager
    // is enough to stop the idle income.
    Manager::Shown(Roster().assignContent).at(0)->unassignButton.Click(false);
    EXPECT_EQ(game->GetIdleCash(), 0);
}

// The name becomes the suffix of the test's name; the refund is what a manager bought at 1500
// should bring.
struct SaleCase {
    const char* name;
    bool byVideo;
    double expectedRefund;
};

class ManagerSaleTest : public ManagerTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(ManagerSaleTest, AManagerHiredAt1500SellsForTheFactorOrInFullAfterAVideo) {
    Roster().ManagerPropertyDisplay(TheElevator());
    // The first hire, at 1000, takes the seat and cannot be sold. The second, at 1500, waits and
    // is the one for sale.
    PaidHire();
    PaidHire();
    const auto sold = Roster().Profiles[1];
    ASSERT_EQ(sold->price, 1500);
    ProfileItem* row = Manager::Shown(Roster().unassignContent).at(0);
    // Only opens the confirmation; nothing is sold until one of its two buttons is clicked.
    row->sellButton.Click(false);
    EXPECT_TRUE(Roster().confirmPopup.active);
    EXPECT_TRUE(Roster().overlay.active);
    // Shows the full price that was paid, whichever way of selling is chosen next.
    EXPECT_EQ(Roster().confirm.price.text, Utilities::ConvertCash(1500));
    EXPECT_EQ(Roster().confirm.experience.text, Manager::ExperienceName(sold->experience));
    EXPECT_EQ(Roster().confirm.duration.text, std::string("Duration: ") + Utilities::ConvertTime(sold->maintain));

    // Read after the hires, so that the difference is the refund alone.
    const double before = game->GetCash();
    if (GetParam().byVideo) {
        Roster().confirm.videoButton.Click(false);
    } else {
        Roster().confirm.sellButton.Click(false);
    }
    // Selling outright divides 1500 by two and gives 750; a watched video gives back all 1500.
    EXPECT_EQ(game->GetCash() - before, GetParam().expectedRefund);
    EXPECT_EQ(Roster().Profiles.size(), 1U);
    EXPECT_EQ(std::find(Roster().Profiles.begin(), Roster().Profiles.end(), sold), Roster().Profiles.end());
    EXPECT_FALSE(row->transform.active);
    EXPECT_FALSE(Roster().confirmPopup.active);
    EXPECT_FALSE(Roster().overlay.active);
    EXPECT_EQ(h.Scene().notify.label.text,
              "Manager sold for " + Utilities::ConvertCash(GetParam().expectedRefund) + " cash");
    EXPECT_EQ(h.LastEffect(), "Rewarded");
}

INSTANTIATE_TEST_SUITE_P(Sales, ManagerSaleTest,
                         ::testing::Values(SaleCase{"Factor2", false, 750}, SaleCase{"Video", true, 1500}),
                         [](const ::testing::TestParamInfo<SaleCase>& sale) { return std::string(sale.param.name); });

TEST_F(ManagerTest, SaleEdgeCases) {
    Roster().ManagerPropertyDisplay(TheElevator());
    PaidHire();
    // The seat is already taken by the paid hire, so the video hire waits and can be sold.
    VideoHire();
    const auto inCharge = Roster().Profiles[0];
    const auto free = Roster().Profiles[1];

    // A manager at work is not offered for sale.
    Roster().SellConfirm(inCharge, nullptr);
    EXPECT_FALSE(Roster().confirmPopup.active);

    // A manager hired by video sells for nothing.
    Roster().SellConfirm(free, Manager::Shown(Roster().unassignContent).at(0));
    const double before = game->GetCash();
    // Half of a price of 0 is 0: hiring by video and selling again must not make money.
    Roster().Sell(2);
    EXPECT_EQ(game->GetCash(), before);
    EXPECT_EQ(Roster().Profiles.size(), 1U);

    // A bad factor is refused; a refused video sells nothing.
    EXPECT_THROW(Roster().Sell(0), std::invalid_argument);
    // Another waiting manager is needed, as the previous one has been sold.
    PaidHire();
    Roster().SellConfirm(Roster().Profiles[1], nullptr);
    videoWatched = false;
    Roster().WatchAdsToSellFullPrice();
    EXPECT_EQ(Roster().Profiles.size(), 2U);
    EXPECT_EQ(h.Scene().notify.label.text, Constant::noVideoReward);
}

// Half of 25 is 12.5 and becomes 12; half of 27 is 13.5 and becomes 14. One of the two goes down
// and the other up, which neither cutting off nor always rounding up would give.
TEST_F(ManagerTest, TheHalfOfAnOddPriceRoundsToEven) {
    Profile profile;
    profile.price = 25;
    auto shared = std::make_shared<Profile>(profile);
    // Put into the roster by hand, because a real hire would come with a price from the settings.
    Roster().Profiles.push_back(shared);
    Roster().SellConfirm(shared, nullptr);
    const double before = game->GetCash();
    Roster().Sell(2);
    EXPECT_EQ(game->GetCash() - before, 12);
    shared = std::make_shared<Profile>(profile);
    shared->price = 27;
    Roster().Profiles.push_back(shared);
    Roster().SellConfirm(shared, nullptr);
    Roster().Sell(2);
    // The sum of both sales, 12 + 14. Cutting off would give 25 and rounding halves up 27.
    EXPECT_EQ(game->GetCash() - before, 26);
}

TEST_F(ManagerTest, RowsAreReusedAcrossOpeningsAndClosing) {
    Roster().ManagerPropertyDisplay(TheWarehouse());
    // One manager takes the seat and three wait, so the popup needs four rows.
    for (int i = 0; i < 4; ++i)
        PaidHire();
    const std::size_t made = Roster().Pools().size();
    EXPECT_EQ(made, 4U);
    // The newest waiting manager is listed on top.
    EXPECT_EQ(ShownProfiles(Roster().unassignContent).front(), Roster().Profiles.back());

    EXPECT_TRUE(h.Scene().graphic.IsShown(GraphicGame::Dialog::Manager));
    Roster().CloseManagerPopup();
    EXPECT_FALSE(Roster().managerPopup.active);
    EXPECT_FALSE(h.Scene().graphic.IsShown(GraphicGame::Dialog::Manager));
    EXPECT_TRUE(Roster().assignContent.empty());
    EXPECT_TRUE(Roster().unassignContent.empty());
    // Closing hands every row back to the pool, hidden, and empties both areas. A row left in an
    // area would be missing from the pool at the next opening, and a new one would have to be
    // made.
    EXPECT_EQ(Roster().profileItemPool.size(), made);
    for (const auto& row : Roster().Pools())
        EXPECT_FALSE(row->transform.active);

    // Nine openings in a row without closing. The elevator has no managers, so its turn also
    // checks that rows left over from the warehouse are withdrawn.
    for (int i = 0; i < 3; ++i) {
        Roster().ManagerPropertyDisplay(TheWarehouse());
        Roster().ManagerPropertyDisplay(TheElevator());
        Roster().ManagerPropertyDisplay(TheWarehouse());
    }
    EXPECT_EQ(Roster().Pools().size(), made);
    EXPECT_EQ(Manager::Shown(Roster().assignContent).size(), 1U);
    EXPECT_EQ(Manager::Shown(Roster().unassignContent).size(), 3U);
    // Moving a manager between areas reuses rows too.
    Manager::Shown(Roster().unassignContent).at(0)->assignButton.Click(false);
    // Assigning exchanges two managers, so the areas keep their sizes of 1 and 3 and no fifth row
    // is needed.
    EXPECT_EQ(Roster().Pools().size(), made);
    EXPECT_EQ(Manager::Shown(Roster().assignContent).size(), 1U);
    EXPECT_EQ(Manager::Shown(Roster().unassignContent).size(), 3U);
    EXPECT_TRUE(Roster().WarehouseManagerDisplay());
    EXPECT_FALSE(Roster().ElevatorManagerDisplay());
}

TEST_F(ManagerTest, OverviewListsEveryStationAndActivatesAllReadySkills) {
    Roster().ManagerPropertyDisplay(TheElevator());
    PaidHire();
    Roster().ManagerPropertyDisplay(Shaft(1));
    PaidHire();
    Roster().CloseManagerPopup();
    // Adds the negative of the balance, which leaves no cash.
    game->SetCash(-game->GetCash());

    Roster().OverviewDisplay();
    const auto& rows = Roster().Overviews();
    // One row for each station: the elevator, the warehouse and then the shafts by floor. Rows 0
    // and 3 therefore have managers, while rows 1 and 2 have none.
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_TRUE(Roster().overviewPopup.active);
    EXPECT_TRUE(h.Scene().graphic.IsShown(GraphicGame::Dialog::Overview));
    EXPECT_EQ(rows[0]->title.text, "Elevator Level 1");
    EXPECT_EQ(rows[1]->title.text, "Warehouse Level 1");
    EXPECT_EQ(rows[2]->title.text, "Mine Shaft Level 1");
    EXPECT_EQ(rows[0]->totalExtraction.text,
              Utilities::ConvertCash(TheElevator().Property().totalTransportation) + "/s");
    EXPECT_EQ(rows[1]->experience.text, "No manager assign.");
    EXPECT_FALSE(rows[1]->iconSkillShown);
    EXPECT_EQ(rows[1]->managerIcon, rows[1]->managerNull);
    EXPECT_EQ(rows[2]->experience.text, "No manager assign.");
    EXPECT_TRUE(rows[3]->iconSkillShown);
    EXPECT_EQ(Roster().totalExtractionLabel.text,
              Utilities::ConvertCash(Shaft(0).Property().totalExtraction + Shaft(1).Property().totalExtraction) + "/s");
    // Two skills are ready. The button is live only while there is something to activate.
    EXPECT_TRUE(Roster().activeButton.IsInteractable());

    Roster().activeButton.Click(false);
    // One click fires both stations, which shows in the profiles they share with the roster.
    EXPECT_GT(TheElevator().Profiles()->maintainRemaining, 0);
    EXPECT_GT(Shaft(1).Profiles()->maintainRemaining, 0);
    EXPECT_FALSE(Roster().activeButton.IsInteractable());
    const Profile& elevatorManager = *TheElevator().Profiles();
    // The row changes to the picture of a skill that is not ready, without the overview being
    // opened again.
    EXPECT_EQ(rows[0]->iconSkill,
              Manager::GetSkillSprite(elevatorManager.skill, false, elevatorManager.experience == Experience::Expert));
    Roster().CheckActiveAll();
    EXPECT_FALSE(Roster().activeButton.IsInteractable());

    Roster().CloseOverview();
    EXPECT_TRUE(Roster().Overviews().empty());
    EXPECT_FALSE(Roster().overviewPopup.active);
}

// The profile is written by hand to fix its skill and times, which a real hire would draw at
// random.
TEST_F(ManagerTest, RowsShowTheExtendedDurationAndACooldownThatEndedWhileAway) {
    h.Scene().skillBuilder.Property.managerBoostTime = 25;
    auto profile = std::make_shared<Profile>();
    profile->position = Position::Warehouse;
    profile->experience = Experience::Senior;
    profile->skill = Skill::LoadExpansion;
    profile->effective = 3;
    profile->maintain = 60;
    profile->cooldown = 60;
    profile->cooldownRemaining = 40;
    // The stamp is 120 s old and the recharge lasts 60, so it has long ended, although 40 s are
    // still noted as remaining.
    profile->skillTime = h.clock.Now().AddSeconds(-120).ToText();
    Roster().Profiles.push_back(profile);

    // Opening the list is what brings a waiting manager's times up to date, as no station counts
    // them.
    Roster().ManagerPropertyDisplay(TheWarehouse());
    ProfileItem* row = Manager::Shown(Roster().unassignContent).at(0);
    // 60 s and 25 % more make 75.
    EXPECT_EQ(row->skillTimeLabel.text, "Duration: " + Utilities::ConvertTime(75));
    EXPECT_EQ(row->skillNameLabel.text, "x3 Load Expansion");
    EXPECT_EQ(row->experienceLabel.text, "Senior");
    EXPECT_EQ(row->managerIcon, row->seniorBorderImage);
    EXPECT_EQ(profile->cooldownRemaining, 0);
    EXPECT_EQ(row->skillIcon, Manager::GetSkillSprite(Skill::LoadExpansion, true, false));

    row->assignButton.Click(false);
    Roster().OverviewDisplay();
    // The overview gives the plain 60 s, unlike the row in the manager list, which includes the
    // extension.
    EXPECT_EQ(Roster().Overviews()[1]->duration.text, "Duration: " + Utilities::ConvertTime(60));
    EXPECT_EQ(Roster().Overviews()[1]->effective.text, "x3 Load Expansion");
}

TEST_F(ManagerTest, ClosingAllPopupsClosesTheRosterAndForgetsItsTargets) {
    Roster().ManagerPropertyDisplay(TheElevator());
    PaidHire();
    PaidHire();
    // Leaves a sale pending, so that closing has a target to forget as well as windows to hide.
    Roster().SellConfirm(Roster().Profiles[1], Manager::Shown(Roster().unassignContent).at(0));
    Roster().OverviewDisplay();
    game->CloseAllPopup();
    EXPECT_FALSE(Roster().managerPopup.active);
    EXPECT_FALSE(Roster().ElevatorManagerDisplay());
    EXPECT_FALSE(Roster().confirmPopup.active);
    // A target left behind could be sold by a later confirmation that was meant for another
    // manager.
    EXPECT_EQ(Roster().TargetSell(), nullptr);
    EXPECT_TRUE(Roster().Overviews().empty());
    // A hire asked for after closing buys nothing.
    const double before = game->GetCash();
    // There is plenty of cash here; the hire fails because closing has cleared the station it
    // would be for.
    Roster().HireManager(false);
    EXPECT_EQ(game->GetCash(), before);
}

TEST(ManagerSkillTextTest, EverySkillReadsAsTheGameWordsIt) {
    struct Case {
        Skill skill;
        const char* text;
    };
    // All texts are for an effect of 4. The two cash skills are worked out from the other
    // arguments of the call: 500 times 4 is 2000 and reads as 2K, and 25 times 4 is 100.
    const Case cases[] = {
        {Skill::UpgradeCost, "-4% Upgrade Cost"},
        {Skill::MiningSpeed, "x4 Mining Speed"},
        {Skill::WalkingSpeed, "x4 Walking Speed"},
        {Skill::LoadingSpeed, "x4 Loading Speed"},
        {Skill::MovementSpeed, "x4 Movement Speed"},
        {Skill::LoadExpansion, "x4 Load Expansion"},
        {Skill::WalkingSpeedAndMiningSpeed, "x4 Walking Speed & Mining Speed"},
        {Skill::WalkingSpeedAndLoadingSpeed, "x4 Walking Speed & Loading Speed"},
        {Skill::MovementSpeedAndLoadingSpeed, "x4 Movement Speed & Loading Speed"},
        {Skill::InstantCashToWarehousePerSeconds, "Instant x4 Cash To Warehouse"},
        {Skill::InstantCashToElevatorPerSeconds, "Instant x4 Cash To Elevator"},
        {Skill::InstantBigBonusCash, "Instant 2K Cash"},
        {Skill::SpawnBonusCashEveryFiveSeconds, "Spawn 100 Cash Every 5 Seconds"},
        {Skill::MultiplyIncomesCurrentAboveBelowShafts, "x4 Incomes Current, Above, Below Shafts"},
        {Skill::MultiplyTotalTransportation, "x4 Total Transportation"},
        {Skill::GiftPigAppearRate, "Gift Pig Appear Rate +4%"},
    };
    for (const auto& c : cases) {
        Profile profile;
        profile.skill = c.skill;
        profile.effective = 4;
        // A missing text appears as (none) in the failure message; reading the empty optional
        // directly would not be allowed.
        EXPECT_EQ(Manager::SkillText(profile, 500, 25).value_or("(none)"), c.text) << enums::Name(c.skill);
    }
    Profile unknown;
    // No enumerator has this value. The caller gets an empty optional and can tell it from a real
    // text.
    unknown.skill = static_cast<Skill>(99);
    EXPECT_FALSE(Manager::SkillText(unknown, 0, 0).has_value());
}

} // namespace
