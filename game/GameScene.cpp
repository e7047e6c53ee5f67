/*
 * Builds the main mine and ties its parts together: the constructor creates the members, then
 * hands them references and callbacks that mostly lead back through the controller. All this
 * binding happens before Start, because starting the mine already uses it. Start then runs sound,
 * controller, tutorial, event and shop in that order and registers the per-frame updates on the
 * scene's scheduler. Pausing lands the flying coins before the controller is told, and the
 * destructor stops the scheduler before any member goes. The callbacks capture the scene itself,
 * so none of them may outlive it.
 */
#include "game/GameScene.h"
#include "game/PickupServices.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Constant.h"
#include "core/Database.h"
#include "core/MineLayout.h"
#include "core/Setting.h"
#include "engine/AppContext.h"
#include "features/GiftData.h"
#include "mine/FenceGroup.h"
#include "mine/MineShaft.h"
#include "services/MyAdvertisement.h"
#include "services/RemoteController.h"
#include "services/Tracking.h"
#include "ui/FlyCam.h"
#include "ui/Motion.h"

namespace {

// Turns the optional pointer into the reference Sound needs. It runs in the constructor's
// initialiser list, so a missing player ends the construction there: the members already built are
// destroyed and ~GameScene does not run.
engine::AudioPlayer& AudioOf(engine::AppContext& context) {
    if (!context.audio) throw std::invalid_argument("GameScene: the app context has no audio player");
    return *context.audio;
}

engine::SceneManager& ScenesOf(engine::AppContext& context) {
    if (!context.scenes) throw std::invalid_argument("GameScene: the app context has no scene manager");
    return *context.scenes;
}

// Takes the count from FenceCount, so the barriers built here and the number reported to other
// code follow one rule.
std::vector<std::unique_ptr<Fence>> BuildFences(const Setting& setting, const MineLayout& layout) {
    return FenceGroup::Build(GameScene::FenceCount(setting), layout.barrierPosition, setting.mineShaft.mineShaftOffset,
                             setting.mineShaft.barrierUnlockStep);
}

} // namespace

// Counts the block boundaries that still have a shaft beyond them. With a step of 5 and 30 floors,
// 29 / 5 gives 5 barriers, since nothing lies past the last full block; with 31 floors, 30 / 5
// gives 6.
std::size_t GameScene::FenceCount(const Setting& setting) {
    const std::int32_t step = setting.mineShaft.barrierUnlockStep;
    const std::int32_t maxFloor = setting.mineShaft.maxFloor;
    // A step of zero would divide by zero, and a negative one would turn into a huge unsigned
    // count. A mine of one floor or none has no boundary to bar.
    if (step <= 0 || maxFloor <= 1) return 0;
    return static_cast<std::size_t>((maxFloor - 1) / step);
}

// Members are built in the order the header declares them, whatever the order written here. The
// controller therefore receives references to members not yet built, the elevator and the
// warehouse, and its constructor may keep them but not use them. Moving a declaration in the
// header can break this. The two private random streams are seeded from a hash of the clock's
// text, with a prefix for the piglet so that both do not start from the same seed, and neither
// seed takes a draw from the context's random.
GameScene::GameScene(engine::AppContext& context, Database& database, const Setting& setting, const MineLayout& layout,
                     const SkinCatalogue* skins)
    : engine::Scene(sceneName), model(setting, context.random), sound(context.store, AudioOf(context)),
      preferences(context.store, utilities), collectible(skins), graphic(sound, notify, collectible, confirm),
      fenceGroup(BuildFences(setting, layout)), controller(Controller::Collaborators{
                                                    .scheduler = GetScheduler(),
                                                    .store = context.store,
                                                    .clock = context.clock,
                                                    .scenes = ScenesOf(context),
                                                    .database = database,
                                                    .setting = setting,
                                                    .layout = layout,
                                                    .model = model,
                                                    .sound = sound,
                                                    .boost = boost,
                                                    .collectible = collectible,
                                                    .skillBuilder = skillBuilder,
                                                    .manager = manager,
                                                    .jumpCash = jumpCash,
                                                    .inventory = inventory,
                                                    .dailyGifts = dailyGifts,
                                                    .dailyMission = dailyMission,
                                                    .shop = shop,
                                                    .environment = environment,
                                                    .elevator = elevator,
                                                    .warehouse = warehouse,
                                                    .tutorial = tutorial,
                                                    .notify = notify,
                                                    .graphic = graphic,
                                                    .fenceGroup = fenceGroup,
                                                    .clipboard = context.clipboard,
                                                    .exportFile = context.exportFile,
                                                    .statistics = &statistics,
                                                }),
      elevator(controller, layout.elevator), warehouse(controller, elevator, layout.warehouse),
      worldMap(WorldMap::Collaborators{
          .controller = controller,
          .model = model,
          .setting = setting,
          .graphic = graphic,
          .sound = sound,
          .scheduler = GetScheduler(),
          .clock = context.clock,
      }),
      collectCash(layout.pickups, pickups::CoinServices(context.random, controller, sound)),
      recollect(layout.recollect, pickups::OfferServices(GetScheduler(), graphic, sound, notify, collectCash,
                                                         controller, [this] { controller.StoreData(); })),
      eventRewards(controller, managerChest, inventory, manager),
      sparkRandom(static_cast<std::uint32_t>(std::hash<std::string>{}(context.clock.Now().ToText()))),
      pigletRandom(static_cast<std::uint32_t>(std::hash<std::string>{}("piglet " + context.clock.Now().ToText()))) {
    // The map takes the controller by reference and the controller needs the map, so one direction
    // has to be a pointer set after both exist.
    controller.worldMap = &worldMap;
    // Before the mine starts: a point waiting from the last prestige opens the tower at once.
    skillBuilder.Bind(SkillBuilder::Services{
        .scheduler = GetScheduler(),
        .graphic = graphic,
        .notify = notify,
        .sound = sound,
        .wallet = controller.GetWallet(),
        .collectible = collectible,
        .storeNow = [this] { controller.StoreData(); },
        .closeWorldMap = [this] { worldMap.CloseWorldMap(); },
    });
    // Before the mine starts: loading the mission record may start the day check.
    dailyMission.Bind(DailyMission::Services{
        .host = controller,
        .graphic = graphic,
        .setting = setting,
        .request = context.request,
        .timeServer = context.timeServer,
    });
    // The shop and the gifts take the controller's wallet and callbacks into other members, which
    // is why they are bound in the body, once every member is built.
    BindShop(context);
    BindGifts(context);
    // The popups and the question share one camera switch, which the window's camera follows; a
    // question answered over a popup leaves the mine still for the popup.
    confirm.setCanDrag = [this](bool value) { graphic.SetCanDrag(value && !graphic.PopupIsShow()); };
    // The camera is looked up at each call rather than kept, so the switch does nothing while
    // there is no camera and follows whichever one is current.
    graphic.onCanDrag = [](bool value) {
        if (FlyCam::instance) FlyCam::instance->CanDrag(value);
    };
    controller.showConfirm = [this](std::function<void()> action, const std::string& text) {
        confirm.ShowConfirm(std::move(action), text);
    };
    // Has to be set before the first shaft is built: a shaft made earlier would get neither its
    // mineral's look nor the tutorial's listeners.
    controller.onShaftBuilt = [this](MineShaft& shaft) {
        DressShaft(shaft, sparkRandom);
        WatchShaftForTutorial(shaft);
    };
    controller.collectCash = [this](double cash) { collectCash.Collect(cash); };
    // Collected cash joins the balance only when its coins land. This tells the controller how
    // much is still on its way, so a save made in between can include it.
    controller.cashInFlight = [this] { return collectCash.AmountInFlight(); };
    controller.recollectOffer = [this](std::int32_t seconds, double cash) { recollect.Initialize(seconds, cash); };
    controller.MapScenePiece("collect-again offer", recollect);
    controller.onReturn = [this](std::int32_t seconds) { recollect.ChargeAway(seconds); };
    controller.superCashBonus = [this](std::int32_t superCash) { superCashBonus.Show(superCash); };
    // A chest draws with the scene's random, so a seeded game opens the same chests, and is stored
    // at once, with the super cash it cost, before its show begins.
    managerChest.Bind(ManagerChest::Services{
        .scheduler = GetScheduler(),
        .random = context.random,
        .setting = setting,
        .graphic = graphic,
        .sound = sound,
        .notify = notify,
        .wallet = controller.GetWallet(),
        .cards = manager.Cards,
        .addManagerCard = [this](const ManagerCard& card) { manager.AddManagerCard(card); },
        .showConfirm = [this](std::function<void()> action,
                              std::string text) { controller.ShowConfirm(std::move(action), std::move(text)); },
        .storeNow = [this] { controller.StoreData(); },
    });
    // The skins are equipped on the collectibles screen, which shows the roster's cards too.
    collectible.Bind(Collectible::Services{
        .graphic = graphic,
        .sound = sound,
        .notify = notify,
        .setting = setting,
        .cards = manager.Cards,
        .storeNow = [this] { controller.StoreData(); },
    });
    rating.Bind(Rating::Services{.scheduler = GetScheduler(), .store = context.store, .graphic = graphic});
    // The controller only says when to ask; whether and how the popup appears is left to Rating.
    controller.askForRating = [this] { rating.Offer(); };
    moreGame.Bind(graphic);
    // The app's services, when this run has them.
    graphic.tracking = Tracking::instance;
    graphic.preferences = &preferences;
    graphic.NotationDisplay();
    // Amounts already on screen were written in the old notation, so a click on the button has
    // them written again. The listener is appended and leaves the others on the button in place.
    graphic.settingPopup.notationButton.onClicked.push_back([this] { controller.RewriteAmounts(); });
    graphic.ads = MyAdvertisement::instance;
    // Forced ads need all three services, so a run lacking one of them leaves them off. Their time
    // is that of this scene's scheduler, not the wall clock.
    if (Tracking::instance && RemoteController::instance && MyAdvertisement::instance) {
        // Forced interstitials wait out their delay from the opening of the mine.
        graphic.EnableForcedAds(*Tracking::instance, *RemoteController::instance, *MyAdvertisement::instance,
                                [this] { return GetScheduler().Time(); });
    }
}

// Only tears down and stores nothing itself; saving belongs to OnQuit and OnPause, which must come
// while the scene is still whole.
GameScene::~GameScene() {
    // The workers' trips end first, while the stations they walk between still exist.
    GetScheduler().StopAll();
    // These callbacks reach into the pickups, the piglet and the statistics, so they are dropped
    // while those members still exist.
    jumpCashUpdate.Reset();
    pickupsUpdate.Reset();
    pigletUpdate.Reset();
    statisticsUpdate.Reset();
    // Clears the shared instance only if it is still this scene's. If another scene has installed
    // its own by now, clearing it regardless would take away the one in use.
    if (Utilities::Instance() == &utilities) Utilities::SetInstance(nullptr);
}

void GameScene::Start() {
    // The format is set before the instance is published, so code that reaches the utilities
    // through it finds the mine's format from the start.
    utilities.cashFormat = Utilities::MineCashFormat();
    Utilities::SetInstance(&utilities);
    sound.Start();
    controller.Start();
    BindTutorial();
    eventController.Start();
    eventController.NoticeCompletedRun();
    // After the mine's start-up, so the shop's booths price instant cash by the mine's income.
    shop.Start();
    // The provider may be absent, and then the binding stays empty. The binding is the last member
    // declared, so it is the first one released after the destructor's body.
    if (RewardedAdProvider* provider = RewardedAdProvider::Instance()) adsBinding = provider->BindScene(GetScheduler());
    jumpCashUpdate =
        GetScheduler().AddFrameCallback([this](double delta) { jumpCash.Update(static_cast<float>(delta)); });
    // Coins, the super cash flash and the popup effects share one callback, so they advance in
    // this order by the same delta.
    pickupsUpdate = GetScheduler().AddFrameCallback([this](double delta) {
        collectCash.Update(static_cast<float>(delta));
        superCashBonus.Update(static_cast<float>(delta));
        graphic.UpdateEffects(static_cast<float>(delta));
    });
    // The piglet flies once the mine has had its third shaft (a saved game's flag, or the shaft
    // opened just now).
    pigletUpdate = GetScheduler().AddFrameCallback([this](double delta) {
        PigletGift& piglet = controller.GetPigletGift();
        // The flag is polled each frame, so opening the third shaft needs no signal of its own.
        // The check for Off keeps a piglet already under way from being initialised again, and a
        // new one gets its first update in this same frame.
        if (piglet.CurrentPhase() == PigletGift::Phase::Off && controller.PigGift()) piglet.Initialize();
        piglet.Update(static_cast<float>(delta));
    });
    // The choice is read from the store at each call and written straight back to it, so the scene
    // holds no copy that could fall out of step.
    graphic.reducedMotion = [this] { return motion::Reduced(controller.Store()); };
    graphic.setReducedMotion = [this](bool reduced) { motion::SetReduced(controller.Store(), reduced); };
    // Time runs only while the mine is played: a paused game counts nothing.
    statisticsUpdate =
        GetScheduler().AddFrameCallback([this](double delta) { statistics.Played(delta, controller.GetIdleCash()); });
}

// Runs once per shaft through onShaftBuilt and appends one entry, so the list is in floor order
// only as long as the shafts are built in that order.
void GameScene::DressShaft(const MineShaft& shaft, engine::Random& random) {
    // The controller knows the mineral before it builds the first shaft.
    const Mineral mineral = controller.GetMineral();
    // This reference is good only within the call, because the next shaft may make the vector move
    // its entries. The sparks sit behind unique_ptr and keep their addresses when that happens.
    ShaftMineral& dressing = shaftMinerals.emplace_back();
    dressing.mineralMine.Start(mineral);
    for (const Mineral kind : {Mineral::Gold, Mineral::Diamond, Mineral::Ruby}) {
        auto& spark = *dressing.mineralSparks.emplace_back(std::make_unique<MineralSpark>(
            GetScheduler(), random, kind, MineralSpark::DefaultGroups(kind, shaft.transform.position)));
        // Each spark keeps its own kind but is started with the mineral being played. In a Diamond
        // mine all three sets are made and started, and only the Diamond set lights up.
        spark.Start(mineral);
    }
}

// The callbacks ask the controller at the moment they are called, so instant cash is worked out
// from the mine's state then, not from its state at binding.
void GameScene::BindShop(engine::AppContext& context) {
    // Every purchase and every free super cash is stored at once, not with the next autosave.
    shop.Bind(Shop::Services{
        .scheduler = GetScheduler(),
        .store = context.store,
        .clock = context.clock,
        .wallet = controller.GetWallet(),
        .inventory = inventory,
        .graphic = graphic,
        .notify = notify,
        .sound = sound,
        .instantCash = [this] { return controller.GetInstantCash(); },
        .showReward =
            [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
                controller.ShowReward(std::move(onRewarded), std::move(onFailed));
            },
        .showConfirm = [this](std::function<void()> action,
                              std::string text) { controller.ShowConfirm(std::move(action), std::move(text)); },
        .storeGame = [this] { controller.StoreData(); },
        .request = context.request,
        .timeServer = context.timeServer,
    });
    // The chests' booths lead to the chest's own purchase, which asks, pays and stores.
    shop.openChest = [this](Shop::ChestKind kind) { managerChest.BuyBox(static_cast<std::int32_t>(kind)); };
    // The two enums are matched by number alone, here and in the purchase above. Reordering or
    // inserting a kind in just one of them would show one chest's price and sell another.
    shop.chestPrice = [this](Shop::ChestKind kind) -> std::optional<std::int32_t> {
        return managerChest.Price(static_cast<ManagerChest::Kind>(kind));
    };
}

void GameScene::BindGifts(engine::AppContext& context) {
    const GiftData& gifts = ShippedGiftData();
    // Before the mine starts: loading the calendar starts its date check. A collected gift is
    // stored at once, its cash flying in as coins that every save counts.
    dailyGifts.Bind(DailyGifts::Services{
        .scheduler = GetScheduler(),
        .store = context.store,
        .wallet = controller.GetWallet(),
        .inventory = inventory,
        .graphic = graphic,
        .notify = notify,
        .sound = sound,
        .instantCash = [this] { return controller.GetInstantCash(); },
        .collectCash = [this](double cash) { collectCash.Collect(cash); },
        .storeGame = [this] { controller.StoreData(); },
        .showRating = [this] { rating.Offer(); },
        .rated = [this] { return rating.Rated(); },
        .request = context.request,
        .timeServer = context.timeServer,
    });
    // The days are stocked once the services are bound, and both steps fall before
    // controller.Start because the constructor makes this call.
    dailyGifts.Stock(gifts.days);
    // The piglet belongs to the controller, not to the scene, so it is fetched for binding. Its
    // cash carries a starting position, which lets the coins fly from the piglet.
    controller.GetPigletGift().Bind(
        PigletGift::Services{
            .random = pigletRandom,
            .store = context.store,
            .clock = context.clock,
            .graphic = graphic,
            .notify = notify,
            .sound = sound,
            .idleCash = [this] { return controller.GetIdleCash(); },
            .collectCash = [this](double cash, engine::Vector3 from) { collectCash.Collect(cash, from); },
            .addSuperCash = [this](std::int32_t superCash) { controller.SetSuperCash(superCash); },
            .showReward =
                [this](std::function<void()> onRewarded, std::function<void()> onFailed) {
                    controller.ShowReward(std::move(onRewarded), std::move(onFailed));
                },
            .storeGame = [this] { controller.StoreData(); },
        },
        gifts.piglet);
}

// The controller hears of the pause before the event does. On return nothing is paid out, as the
// coins from before the pause have already landed.
void GameScene::OnPause(bool paused) {
    // Coins still flying land before the pause's save: the balance holds them from now on.
    if (paused) collectCash.PayAll();
    controller.OnPause(paused);
    eventController.OnPause(paused);
}

// Start sets the event controller going, so a binding made later would miss that start and its
// notice of a completed run. Claims are paid through eventRewards, which is how the event reaches
// this mine's balance, chests and managers.
void GameScene::BindEvent(event::Database& database, const event::Configuration& configuration) {
    eventController.Bind(event::EventController::Services{
        .database = database, .configuration = configuration, .host = eventRewards, .notify = notify, .sound = sound});
}

// Coins are not landed first, as they are for a pause; what is still in the air is reported to the
// controller through cashInFlight.
void GameScene::OnQuit() { controller.OnQuit(); }
