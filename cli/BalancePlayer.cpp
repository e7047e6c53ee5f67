/*
 * Plays the game through ScriptRunner and gathers an Outcome. Play splits the days into visits;
 * each one builds a runner, restores the save text of the visit before, alternates Decide with a
 * short advance of the clock and hands its own save on. Decide taps, uses skills, watches videos,
 * works on barriers, buys and marks milestones in turn, reading the running Controller directly
 * but acting on it through scripted steps. The outcome, play time, video budget and last payback
 * carry over between visits, while anything taken from a runner is gone once that runner is reset.
 */
#include "cli/BalancePlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>

#include <fmt/format.h>

#include "cli/BalancePolicy.h"
#include "cli/MineState.h"
#include "cli/ScriptRunner.h"
#include "core/Database.h"
#include "core/ManagerCards.h"
#include "core/Model.h"
#include "core/Setting.h"
#include "engine/Random.h"
#include "features/Boost.h"
#include "features/WorldMap.h"
#include "game/Controller.h"
#include "game/GameApp.h"
#include "game/GameScene.h"
#include "game/UpgradeFlow.h"
#include "mine/Elevator.h"
#include "mine/Fence.h"
#include "mine/Manager.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "services/MyAdvertisement.h"
#include "services/PlatformServices.h"
#include "services/VideoPlayback.h"
#include "ui/GraphicGame.h"

namespace cli::balance {

using engine::Json;

// For "4x30m" the count is "4", the length "30" and the scale 60, which gives 4 visits of 1800
// seconds. "continuous" becomes one visit a day of 24 hours, with the flag that makes Play ignore
// both numbers.
Visits ParseVisits(const std::string& pattern) {
    if (pattern == "continuous") return Visits{.perDay = 1, .seconds = 24 * 3600, .continuous = true};
    const auto x = pattern.find('x');
    // Declared to return Visits so that callers can write return fail(), though it always throws.
    auto fail = [&pattern]() -> Visits {
        throw std::invalid_argument(fmt::format(
            "--visits \"{}\" must read NxL (N visits a day of length L in s, m or h, such as 4x30m) or continuous",
            pattern));
    };
    // At least one character must stand on each side of the x: "x30m" and "4x" both fail here, the
    // second because 1 + 2 exceeds its size of 2.
    if (x == std::string::npos || x == 0 || x + 2 > pattern.size()) return fail();
    const std::string count = pattern.substr(0, x);
    std::string length = pattern.substr(x + 1);
    const char unit = length.back();
    // Zero marks an unknown unit. "4x30" fails by this too, since its last character, 0, is taken
    // for the unit.
    const double scale = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : 0;
    if (scale == 0) return fail();
    length.pop_back();
    // Checked before the conversion because stoi and stod stop quietly at the first character they
    // cannot read. The character sets hold no sign, so negative numbers are refused, and "4xm" is
    // caught by its empty length.
    if (count.find_first_not_of("0123456789") != std::string::npos || length.empty() ||
        length.find_first_not_of("0123456789.") != std::string::npos)
        return fail();
    Visits visits{.perDay = std::stoi(count), .seconds = std::stod(length) * scale, .continuous = false};
    // The visits may fill the day exactly: 96x15m makes 86400 seconds and passes, while 4x7h makes
    // 100800 and is refused.
    if (visits.perDay < 1 || visits.perDay > 96 || visits.seconds <= 0 || visits.seconds * visits.perDay > 24 * 3600)
        throw std::invalid_argument(
            fmt::format("--visits \"{}\": 1 to 96 visits a day, together no longer than the day", pattern));
    return visits;
}

const std::vector<StrategyInfo>& Strategies() {
    static const std::vector<StrategyInfo> strategies{
        {"payback", "buys what pays back fastest (levels, shafts, managers, barriers weighed together), taps "
                    "while a station has no manager, uses skills when ready, opens a new mine or prestiges "
                    "once the mine's offers have slowed"},
        {"cheapest", "as payback, but buys the cheapest thing that raises the income, as a hasty player does"},
    };
    return strategies;
}

namespace {

// How the player acts on an offer.
enum Action : int { Upgrade, Hire, NewShaft, Barrier };

double Seconds(const engine::DateTime& later, const engine::DateTime& earlier) { return later.SecondsSince(earlier); }

class Player {
public:
    // Throws for an unknown strategy before any game is started. A new strategy has to be added to
    // this test and to the choice of rank below as well as to Strategies(), or it is refused
    // although the help lists it.
    Player(const GameData& data_, const Options& options_)
        : data(data_), options(options_), random(options_.seed), model(data_.setting, modelRandom) {
        if (options.strategy != "payback" && options.strategy != "cheapest") {
            std::string names;
            for (const StrategyInfo& info : Strategies())
                names += fmt::format("{}{}", names.empty() ? "" : ", ", info.name);
            throw std::invalid_argument(
                fmt::format("--strategy \"{}\" is not a strategy; the strategies are {}", options.strategy, names));
        }
        // The strategies differ only in this rank, which Buy passes to Choose.
        rank = options.strategy == "cheapest" ? Rank::Price : Rank::Payback;
    }

    // Visits start at even distances from the beginning of the run. With 4 a day the gap is 21600
    // seconds, so 7 days hold 28 visits, starting at 0, 21600, 43200 and so on. A continuous run
    // is a single visit as long as the whole run.
    Outcome Play() {
        const double end = options.days * 24 * 3600;
        const double dayLength = 24 * 3600;
        const double gap = dayLength / options.visits.perDay;
        // Empty until the first visit has closed, which is how Visit tells a new game from a
        // return.
        std::string save;
        for (int visit = 0;; ++visit) {
            const double start = options.visits.continuous ? 0 : visit * gap;
            if (start >= end) break;
            // The last visit is cut off at the end of the run.
            const double length = options.visits.continuous ? end : std::min(options.visits.seconds, end - start);
            Visit(visit, start, length, save);
            if (options.visits.continuous) break;
        }
        return std::move(outcome);
    }

private:
    // One visit: the game starts (or comes back from the save), is played for `length` seconds,
    // and closes.
    void Visit(int index, double start, double length, std::string& save) {
        // The seed moves on with each visit: with seed 1, the fourth visit (index 3) gets 4. The
        // clock is set to the visit's planned start, so the time since the last close counts as
        // time away.
        Json settings{{"seed", options.seed + static_cast<std::uint32_t>(index)},
                      {"clock", kStart.AddSeconds(start).ToText()}};
        runner =
            std::make_unique<ScriptRunner>(data.setting, data.layout, settings, data.mission, data.skins, data.shop);
        // The runner must exist before this point, as Do, Now and Mine all go through it.
        if (save.empty()) {
            Do({{"do", "newGame"}});
        } else {
            runner->StartFrom(save);
            Settle();
        }
        const double until = start + length;
        // Due at once, so each visit opens with a sample and later ones follow at least
        // kSampleSeconds apart.
        double nextSample = Now();
        const double frame = 1 / options.fps;
        // Half a frame of tolerance keeps rounding in the summed clock from adding a last,
        // needless frame.
        while (Now() < until - frame / 2) {
            Decide();
            if (Now() >= nextSample) {
                Sample();
                nextSample = Now() + kSampleSeconds;
            }
            // Whole frames only: a step shorter than a frame would not move the clock.
            const double step =
                std::max(frame, std::round(std::min(options.tick, until - Now()) * options.fps) / options.fps);
            Do({{"do", "advance"}, {"seconds", step}, {"fps", options.fps}});
            played += step;
            // At 4 videos an hour a step of 2 seconds earns 2 * 4 / 3600, about 0.0022 of a video,
            // so a whole one takes 900 seconds of play. The cap stops unspent videos from piling
            // up.
            videoBudget = std::min(kMaxVideoBudget, videoBudget + options.videosPerHour * step / 3600);
        }
        // The closing state is sampled while the runner still lives; after the reset no Controller
        // can be read.
        Sample();
        outcome.playedSeconds = played;
        save = runner->CloseAndStoredText();
        runner.reset();
    }

    // Game time in seconds since kStart, closed hours included. It needs a live runner.
    double Now() const { return Seconds(runner->Now(), kStart); }

    // The runner takes a list of steps, so the single step is wrapped in an array.
    void Do(Json step) { runner->Run(Json::array({std::move(step)})); }

    // May be null, so callers test it, and the pointer must not be kept across a step that can
    // change the mine.
    Controller* Mine() { return runner->Game().MainController(); }

    bool VideoPlaying() {
        const VideoPlayback* video = runner->Game().Platform().advertisement.Playback();
        return video && video->IsPlaying();
    }

    // A video asked for is watched to its end, when one came.
    void WatchVideo() {
        // No video means nothing is counted and the budget stays as it was, so the player can ask
        // again later.
        if (!VideoPlaying()) return;
        Do({{"do", "watchVideo"}});
        Do({{"do", "advance"}, {"seconds", 0.1}, {"fps", options.fps}});
        ++outcome.videos;
        // Outcome counts the video and the budget pays for it only here, whichever offer it was
        // asked for.
        videoBudget -= 1;
    }

    // Fractions do not count: with a budget of 0.9 the player waits.
    bool WantsVideo() const { return videoBudget >= 1 && options.videosPerHour > 0; }

    // The welcome back: the offline cash is collected, doubled by a video when the player watches
    // one, and the rest of the start-up is played out.
    void Settle() {
        Controller* mine = Mine();
        if (!mine) return;
        if (mine->GetGraphic().IsShown(GraphicGame::Dialog::Collect)) {
            // Coming back is a moment a player watches a video for, whatever the budget says.
            if (options.videosPerHour > 0 && videoBudget < 1) videoBudget = 1;
            if (WantsVideo()) {
                Do({{"do", "collectDouble"}});
                WatchVideo();
            }
            // Asked again because the dialog may still be up, for example when no video came; then
            // the plain amount is collected.
            if (mine->GetGraphic().IsShown(GraphicGame::Dialog::Collect)) Do({{"do", "collect"}});
        }
    }

    // The order matters: a collect dialog is settled and popups are closed before the parts act,
    // barriers are handled before Buy looks for offers, and Milestones comes last to see what this
    // round has bought.
    void Decide() {
        Controller* mine = Mine();
        if (!mine) return;
        if (mine->GetGraphic().IsShown(GraphicGame::Dialog::Collect)) Settle();
        if (mine->GetGraphic().PopupIsShow()) Do({{"do", "close"}});
        // A new mine or a prestige changes the controller: each part asks for the running one.
        for (void (Player::*part)(Controller&) :
             {&Player::Tap, &Player::Skills, &Player::Boost, &Player::BarrierWork, &Player::Buy, &Player::Milestones})
            if (Controller* running = Mine()) (this->*part)(*running);
    }

    // Stations without a manager work only when told: the player taps them each time round.
    void Tap(Controller& mine) {
        for (std::size_t floor = 0; floor < mine.MineShafts().size(); ++floor)
            if (!mine.MineShafts()[floor]->HasManager())
                Do({{"do", "tap"}, {"station", "mineShaft"}, {"floor", floor}, {"button", "appoint"}});
        if (!mine.GetElevator().Profiles()) Do({{"do", "tap"}, {"station", "elevator"}, {"button", "appoint"}});
        if (!mine.GetWarehouse().HasManager()) Do({{"do", "tap"}, {"station", "warehouse"}, {"button", "appoint"}});
    }

    void Skills(Controller& mine) {
        for (std::size_t floor = 0; floor < mine.MineShafts().size(); ++floor)
            if (mine.MineShafts()[floor]->boostButtonView.active)
                Do({{"do", "skill"}, {"station", "mineShaft"}, {"floor", floor}});
        if (mine.GetElevator().boostButtonView.active) Do({{"do", "skill"}, {"station", "elevator"}});
        if (mine.GetWarehouse().boostButtonView.active) Do({{"do", "skill"}, {"station", "warehouse"}});
    }

    // The income boost's video, while no video boost runs and the mine earns by itself.
    void Boost(Controller& mine) {
        // The income test keeps a video from being spent while nothing is earned for the boost to
        // raise.
        if (!WantsVideo() || mine.GetBoost().AdsBoostRemaining() > 0 || mine.GetIdleCash() <= 0) return;
        Do({{"do", "open"}, {"popup", "boost"}});
        Do({{"do", "boostVideo"}});
        WatchVideo();
        Do({{"do", "close"}});
    }

    // Handles only a barrier whose process has begun; paying for one is an offer that Buy weighs.
    // At 0 remaining it is opened, before that a video is watched if the budget allows it.
    void BarrierWork(Controller& mine) {
        Fence* fence = StandingFence(mine);
        if (!fence) return;
        const FenceProperties p = fence->Property();
        if (!p.process) return;
        if (p.remaining == 0) {
            Do({{"do", "openBarrier"}});
            return;
        }
        if (WantsVideo()) {
            Do({{"do", "barrierVideo"}});
            WatchVideo();
        }
    }

    // Counts only stations with a manager, as the others stop without taps. An unmanaged station
    // therefore adds 0, and hiring its manager shows up in Offers as a gain of its full capacity.
    Capacities Now(Controller& mine) const {
        Capacities now;
        for (const auto& shaft : mine.MineShafts())
            if (shaft->HasManager()) now.shafts += shaft->Property().totalExtraction;
        if (mine.GetElevator().Profiles()) now.elevator = mine.GetElevator().Property().totalTransportation;
        if (mine.GetWarehouse().HasManager()) now.warehouse = mine.GetWarehouse().Property().totalTransportation;
        return now;
    }

    // Lists what could be bought now, whether or not the cash is there. Each offer carries its
    // price and the capacity its kind of station would have afterwards, so that Choose can compare
    // offers against `now`.
    std::vector<Offer> Offers(Controller& mine, const Capacities& now) {
        std::vector<Offer> offers;
        // A copy, and `record` points into it, so it has to stay alive as long as the prices are
        // being worked out.
        const Database::Data saved = mine.Data();
        const Database::Mine& record = saved.mine[static_cast<std::size_t>(saved.targetMine)];
        const UpgradeFlow& upgrades = mine.Upgrades();
        Elevator& elevator = mine.GetElevator();
        Warehouse& warehouse = mine.GetWarehouse();
        if (elevator.Profiles())
            offers.push_back(Levels(
                upgrades, elevator, Kind::Elevator, 0, "elevator level",
                [](const auto& p) { return p.totalTransportation; }, 0));
        else
            offers.push_back({Kind::Elevator, model.GetManagerPrice(record.elevatorRecruitment, Position::Elevator),
                              elevator.Property().totalTransportation, 0, "elevator manager", 0, Hire});
        if (warehouse.HasManager())
            offers.push_back(Levels(
                upgrades, warehouse, Kind::Warehouse, 0, "warehouse level",
                [](const auto& p) { return p.totalTransportation; }, 0));
        else
            offers.push_back({Kind::Warehouse, model.GetManagerPrice(record.warehouseRecruitment, Position::Warehouse),
                              warehouse.Property().totalTransportation, 0, "warehouse manager", 0, Hire});
        const double shaftManager = model.GetManagerPrice(record.mineShaftRecruitment, Position::MineShaft);
        const auto& shafts = mine.MineShafts();
        for (std::size_t i = 0; i < shafts.size(); ++i) {
            const MineShaft& shaft = *shafts[i];
            const double dug = shaft.Property().totalExtraction;
            // Shaft capacity is a sum over the managed shafts, so the other shafts are added back
            // in. With shafts digging 100 and 40, raising the second to 50 gives others = 100, a
            // capacity of 150 and a gain of 10.
            if (shaft.HasManager())
                offers.push_back(Levels(
                    upgrades, shaft, Kind::Shafts, static_cast<int>(i), "shaft level",
                    [](const auto& p) { return p.totalExtraction; }, now.shafts - dug));
            else {
                Offer hire{Kind::Shafts, shaftManager, now.shafts + dug, 0, "shaft manager", static_cast<int>(i), Hire};
                hire.gain = dug;
                offers.push_back(hire);
            }
        }
        // The next shaft, and the barrier before it when one stands.
        const auto count = static_cast<std::int32_t>(shafts.size());
        if (count < data.setting.mineShaft.maxFloor) {
            const float distance = data.layout.shaft.exploitedPoint.x - data.layout.shaft.gatheringPoint.x;
            const auto mineral = static_cast<Mineral>(saved.targetMine);
            const double dug =
                model.GetMineShaftProperty(distance, count, 1, 0, model.GetMineMultiplier(mineral, record.resetCount))
                    .totalExtraction;
            // Weighed as if run: the player taps it until its manager comes (an offer of its own).
            Offer next{Kind::Shafts, model.GetMineShaftPriceWithCash(count), now.shafts + dug, 0, "new shaft", count,
                       NewShaft};
            next.gain = dug;
            // An unpaid barrier is priced together with the shaft behind it: a shaft of 500 behind
            // a barrier of 2000 is offered at 2500 with the action Barrier, and the barrier's
            // share is kept in next.barrier. While a paid barrier is still in process there is no
            // shaft to offer.
            Fence* fence = StandingFence(mine);
            if (fence && !fence->Property().process) {
                next.barrier = fence->Property().cashPrice;
                next.price += next.barrier;
                next.action = Barrier;
                next.what = "barrier";
            }
            if (!fence || !fence->Property().process) offers.push_back(next);
        }
        return offers;
    }

    // A station's levels come in steps its capacity may not show at once (it is rounded): the
    // offer is the number of levels, up to the next few, that adds the most for the cash.
    template <class Station, class Capacity>
    static Offer Levels(const UpgradeFlow& upgrades, const Station& station, Kind kind, int floor, const char* what,
                        Capacity capacity, double others) {
        // Starts from a single level, then takes a larger bundle only if it gains strictly more
        // per cash. If one level costs 10 and shows no gain, while two cost 21 and gain 1, the
        // ratio rises from 0 to about 0.048 and the offer becomes two levels.
        const double before = capacity(station.Property());
        Offer best{kind,   upgrades.Charge(station, 1), others + capacity(upgrades.Preview(station, 1)), 0, what, floor,
                   Upgrade};
        best.gain = capacity(upgrades.Preview(station, 1)) - before;
        double bestRatio = best.gain / best.price;
        for (std::int32_t levels : {2, 3, 5, 10, 25}) {
            const double price = upgrades.Charge(station, levels);
            const double gain = capacity(upgrades.Preview(station, levels)) - before;
            // A bundle priced at zero or less is passed over, which also avoids dividing by zero.
            if (price > 0 && gain / price > bestRatio) {
                bestRatio = gain / price;
                best.price = price;
                best.capacity = others + before + gain;
                best.levels = levels;
                best.gain = gain;
            }
        }
        return best;
    }

    // Buys one offer at a time and weighs all of them anew, because each purchase changes cash,
    // prices and capacities. It ends when nothing is affordable or after kMaxBuysPerDecision
    // rounds, which bounds the loop however rich the player is.
    void Buy(Controller& mine) {
        for (int round = 0; round < kMaxBuysPerDecision; ++round) {
            const Capacities now = Now(mine);
            const Choice choice = Choose(now, Offers(mine, now), rank);
            // Stored even if nothing can be bought: NewMine compares a new mine or a prestige with
            // this payback.
            best = choice.payback;
            const std::vector<Offer> buy = Affordable(choice, mine.GetCash());
            if (buy.empty()) break;
            const Offer& offer = buy.front();
            Act(mine, offer);
            outcome.purchases.push_back({Now(), played, offer.what});
        }
        NewMine(mine);
    }

    // Runs at every decision and relies on Mark to drop repeats. The tower and super manager marks
    // count in whichever mine is running, the rest only in the first one.
    void Milestones(Controller& mine) {
        const auto& shafts = mine.MineShafts();
        const Database::Data saved = mine.Data();
        if (saved.skill.currentSkill >= 1) Mark("first tower floor");
        // A super manager comes only from a card levelled to 1 or more.
        for (const auto& profile : mine.GetManager().Profiles) {
            const ManagerCard* card = saved.cards ? manager_cards::Find(*saved.cards, profile->skill) : nullptr;
            if (card && card->level >= 1 && manager_cards::IsSuperSkill(profile->skill)) Mark("first super manager");
        }
        if (saved.targetMine != 0) return;
        if (shafts.size() >= 1 && shafts[0]->HasManager() && mine.GetElevator().Profiles() &&
            mine.GetWarehouse().HasManager())
            Mark("all starting stations managed");
        ShaftMilestones(mine);
    }

    // Carries an offer out as the steps a script would use. Floor and station come from the offer,
    // so it must be used before the shafts or managers change.
    void Act(Controller& mine, const Offer& offer) {
        const char* station = offer.kind == Kind::Elevator    ? "elevator"
                              : offer.kind == Kind::Warehouse ? "warehouse"
                                                              : "mineShaft";
        switch (offer.action) {
        case Hire:
            Do({{"do", "hire"}, {"station", station}, {"floor", offer.floor}});
            Do({{"do", "close"}});
            // Mark returns true either way, so the flag is set at the first hire and spares later
            // searches.
            if (!firstManager) firstManager = Mark("first manager");
            break;
        case Upgrade:
            Do({{"do", "open"}, {"popup", station}, {"floor", offer.floor}});
            // The popup upgrades one step at a time, so an offer of 5 levels sends five steps
            // before it closes.
            for (int level = 0; level < offer.levels; ++level)
                Do({{"do", "upgrade"}});
            Do({{"do", "close"}});
            break;
        case Barrier: Do({{"do", "payBarrier"}}); break;
        case NewShaft: Do({{"do", "unlockShaft"}}); break;
        default: break;
        }
        (void)mine;
    }

    // A new mine once the running one has slowed, or a prestige of the running one.
    void NewMine(Controller& mine) {
        // A copy taken before the steps below, so `target` and `resets` describe the mine as it
        // was even after the controller has changed.
        const Database::Data saved = mine.Data();
        const std::int32_t target = saved.targetMine;
        const auto owned = static_cast<std::int32_t>(saved.mine.size());
        // A further mine is considered only from the newest one owned. Mines are numbered from 0,
        // so the number owned is also the index of the next: owning 1 leads to mine 1.
        if (owned < static_cast<std::int32_t>(WorldMap::kMineCount) && target == owned - 1) {
            const auto next = static_cast<Mineral>(owned);
            if (UnlockPays(model.GetMineUnlockPrice(next), mine.GetCash(), best)) {
                Do({{"do", "openMap"}});
                Do({{"do", "unlockMine"}, {"mine", owned}});
                Mark(fmt::format("{} mine unlocked", MineName(owned)));
                // Restarts the settling time, so the new mine is not prestiged in its first
                // kSettleSeconds of play.
                entered = played;
                outcome.purchases.push_back({Now(), played, "new mine"});
                if (Controller* now = Mine(); now && now->GetGraphic().PopupIsShow()) Do({{"do", "close"}});
                return;
            }
        }
        const auto mineral = static_cast<Mineral>(target);
        const std::int32_t resets = saved.mine[static_cast<std::size_t>(target)].resetCount;
        // A mine is played a while before it is started over, and not past its last prestige.
        if (played - entered < kSettleSeconds || maxed[static_cast<std::size_t>(target)]) return;
        // The game charges the price of the prestige to come: the one after `resets`.
        if (PrestigePays(model.GetPrestigePrice(mineral, resets + 1), mine.GetCash(), best,
                         model.GetMineMultiplier(mineral, resets), model.GetMineMultiplier(mineral, resets + 1))) {
            Do({{"do", "openMap"}});
            WorldMap& map = dynamic_cast<GameScene&>(*runner->Game().Scenes().Current()).worldMap;
            // A button that cannot be pressed is taken to mean no prestige is left: the mine is
            // flagged and not tried again in this run.
            if (!map.mineItems[static_cast<std::size_t>(target)].prestigeButton.IsInteractable()) {
                maxed[static_cast<std::size_t>(target)] = true;
                Do({{"do", "closeMap"}});
                return;
            }
            Do({{"do", "prestigePopup"}, {"mine", target}});
            Controller* before = Mine();
            if (!before) return;
            Do({{"do", "prestige"}});
            // Refused (not enough cash after all): nothing happened, the player plays on.
            Controller* after = Mine();
            // The reset count tells whether the prestige went through. Only if it has risen by
            // exactly one are the milestone and the purchase recorded.
            if (!after || after->Data().mine[static_cast<std::size_t>(target)].resetCount != resets + 1) {
                if (after && after->GetGraphic().PopupIsShow()) Do({{"do", "close"}});
                return;
            }
            Mark(fmt::format("{} prestige {}", MineName(target), resets + 1));
            entered = played;
            // The skill tower opens by itself with the floor the prestige earned: it is built.
            if (Mine() && dynamic_cast<GameScene*>(runner->Game().Scenes().Current())->skillBuilder.IsOpen())
                Do({{"do", "buildFloor"}});
            // Asked a second time because the tower may have closed after building; only an open
            // one is closed.
            if (Mine() && dynamic_cast<GameScene*>(runner->Game().Scenes().Current())->skillBuilder.IsOpen())
                Do({{"do", "closeSkillTower"}});
            outcome.purchases.push_back({Now(), played, "prestige"});
            if (Controller* now = Mine(); now && now->GetGraphic().PopupIsShow()) Do({{"do", "close"}});
        }
    }

    static std::string MineName(std::int32_t index) {
        static const char* const names[] = {"Gold", "Diamond", "Ruby"};
        return index >= 0 && index < 3 ? names[index] : fmt::format("mine {}", index);
    }

    // Keeps the first time a name is reached and ignores it afterwards, so callers can mark the
    // same thing at each decision. Names must therefore be unique across mines and counts.
    bool Mark(const std::string& name) {
        for (const Milestone& milestone : outcome.milestones)
            if (milestone.name == name) return true;
        outcome.milestones.push_back({name, Now(), played});
        return true;
    }

    // If barrierUnlockStep were 5, a barrier standing at 10 shafts would be number 10 / 5 = 2.
    void ShaftMilestones(Controller& mine) {
        const auto count = static_cast<int>(mine.MineShafts().size());
        if (count >= 1) Mark("first shaft");
        for (int shafts10 : {10, 20, 30})
            if (count >= shafts10) Mark(fmt::format("{} shafts", shafts10));
        if (Fence* fence = StandingFence(mine)) {
            const int index = count / data.setting.mineShaft.barrierUnlockStep;
            Mark(fmt::format("barrier {} reached", index));
            if (fence->Property().process) Mark(fmt::format("barrier {} paid", index));
        }
        const int step = data.setting.mineShaft.barrierUnlockStep;
        // A barrier counts as cleared once a shaft stands beyond it, hence the strict comparison.
        // With a step of 5, 10 shafts clear only barrier 1 and 11 shafts clear 1 and 2.
        for (int index = 1; step > 0 && index * step < count; ++index)
            Mark(fmt::format("barrier {} cleared", index));
    }

    void Sample() {
        Controller* mine = Mine();
        if (!mine) return;
        // Income is what the game reports as idle cash at this moment, not a difference between
        // two samples.
        outcome.samples.push_back(
            {Now(), mine->GetCash(), mine->GetIdleCash(), static_cast<int>(mine->MineShafts().size())});
    }

    static constexpr double kSampleSeconds = 60;
    static constexpr double kMaxVideoBudget = 3;
    static constexpr int kMaxBuysPerDecision = 200;
    // Measured in `played`, so hours with the game closed do not count.
    static constexpr double kSettleSeconds = 10 * 60;
    // A fixed start rather than today's time, so that runs with the same options see the same
    // clock. Times in the outcome count from here.
    static inline const engine::DateTime kStart = *engine::DateTime::FromCivil(2026, 12, 23, 9, 0, 0);

    // Both are references to the caller's objects, which must outlive the Player.
    const GameData& data;
    const Options& options;
    std::mt19937 random;
    // Must stay declared before `model`, which is built with it. This model only works out prices
    // and capacities for the player; the running game is asked through the runner.
    engine::SeededRandom modelRandom{1};
    Model model;
    Rank rank = Rank::Payback;
    std::unique_ptr<ScriptRunner> runner;
    Outcome outcome;
    // Seconds advanced by the loop in Visit, summed over the visits; the short advance after a
    // video is not added.
    double played = 0;
    double videoBudget = 0;
    // Payback of the latest choice in Buy, infinite until the first one is made.
    double best = std::numeric_limits<double>::infinity();
    bool firstManager = false;
    // Seconds of play when the running mine was last entered new or started over.
    double entered = 0;
    std::array<bool, WorldMap::kMineCount> maxed{};
};

} // namespace

// The Player lives just for this call, which is why it can hold references to both arguments.
Outcome Play(const GameData& data, const Options& options) { return Player(data, options).Play(); }

} // namespace cli::balance
