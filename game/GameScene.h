#pragma once
// The main mine's scene "Game": every object of the mine, built in the order the mine starts.

#include <memory>
#include <vector>

#include "core/Model.h"
#include "core/Utilities.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "features/Boost.h"
#include "features/CollectItem.h"
#include "features/Collectible.h"
#include "features/DailyGifts.h"
#include "features/DailyMission.h"
#include "features/EventController.h"
#include "features/Inventory.h"
#include "features/JumpCash.h"
#include "features/ManagerChest.h"
#include "features/MoreGame.h"
#include "features/Rating.h"
#include "features/Recollect.h"
#include "features/SCBonus.h"
#include "features/Shop.h"
#include "features/SkillBuilder.h"
#include "features/Statistics.h"
#include "features/WorldMap.h"
#include "game/Controller.h"
#include "game/EventRewards.h"
#include "mine/Elevator.h"
#include "mine/Environment.h"
#include "mine/Fence.h"
#include "mine/Manager.h"
#include "mine/MineralMine.h"
#include "mine/MineralSpark.h"
#include "mine/Warehouse.h"
#include "services/RewardedAdProvider.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Preferences.h"
#include "ui/Sound.h"
#include "ui/Tutorial.h"

class Database;
struct MineLayout;
struct Setting;

namespace engine {
struct AppContext;
} // namespace engine

// Owns the main mine's objects for as long as the scene runs. They are public: they are the
// scene's state, which the window draws and the tests read.
class GameScene final : public engine::Scene {
public:
    static constexpr const char* sceneName = "Game";

    // The context must carry its scene manager and an audio player; the store of progress, the
    // balance and the layout outlive the scene. The workers wear the skins of `skins`, or without
    // it the catalogue the game was built with.
    GameScene(engine::AppContext& context, Database& database, const Setting& setting, const MineLayout& layout,
              const SkinCatalogue* skins = nullptr);
    ~GameScene() override;

    void Start() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    // The number of barriers a mine of this balance has: one below every full block of shafts
    // above the last floor.
    static std::size_t FenceCount(const Setting& setting);

    // Declared in the order the scene builds them.
    Utilities utilities;
    Model model;
    Sound sound;
    Preferences preferences;
    Collectible collectible;
    Boost boost;
    SkillBuilder skillBuilder;
    Manager manager;
    JumpCash jumpCash;
    Inventory inventory;
    DailyGifts dailyGifts;
    DailyMission dailyMission;
    Statistics statistics;
    Shop shop;
    Environment environment;
    Notify notify;
    Tutorial tutorial;
    Confirm confirm;
    GraphicGame graphic;
    // One barrier per block boundary, top first, standing where the block's next shaft would be.
    std::vector<std::unique_ptr<Fence>> fenceGroup;
    Controller controller;
    // The stations take the controller as their host.
    Elevator elevator;
    Warehouse warehouse;
    // Opens from the main screen; unlocking, travelling and prestige go through the controller.
    WorldMap worldMap;
    // The manager chests: bought with the controller's super cash, their cards given to the roster.
    ManagerChest managerChest;
    // Collected cash flies in as coins; undoubled offline cash may be collected once more by a
    // video; a milestone's super cash flashes.
    CollectItem collectCash;
    Recollect recollect;
    SCBonus superCashBonus;
    // The rating popup, offered when the fifth shaft opens, and the more-games popup.
    Rating rating;
    MoreGame moreGame;

    // How each shaft looks in this mine, in floor order: its room and crate, and a set of sparks
    // per mineral on its rock face, of which only the played mineral's light up. Each shaft is
    // dressed as it is built.
    struct ShaftMineral {
        MineralMine mineralMine;
        std::vector<std::unique_ptr<MineralSpark>> mineralSparks;
    };
    std::vector<ShaftMineral> shaftMinerals;

    // The event: its popup and claims, paid into this mine. Bound by the app when the game has
    // an event schedule; unbound, no event is ever available.
    EventRewards eventRewards;
    event::EventController eventController;
    void BindEvent(event::Database& database, const event::Configuration& configuration);

private:
    void DressShaft(const MineShaft& shaft, engine::Random& random);
    // The tutorial watches the mine's buttons and starts with the mine.
    void BindTutorial();
    void WatchShaftForTutorial(MineShaft& shaft);
    // The shop's reach into the mine: its currencies, inventory, videos, questions and store.
    void BindShop(engine::AppContext& context);
    // The gift calendar's and the piglet's reach into the mine, and their scene data.
    void BindGifts(engine::AppContext& context);

    // The sparks are only looks: they draw from a stream of their own, so how they twinkle never
    // changes a hire or any other draw the game makes.
    engine::SeededRandom sparkRandom;
    // The piglet's flights and offers draw from their own stream too, so a mine where it flies
    // hires and opens chests as one where it does not.
    engine::SeededRandom pigletRandom;

    engine::FrameCallbackHandle jumpCashUpdate;
    engine::FrameCallbackHandle pickupsUpdate;
    engine::FrameCallbackHandle pigletUpdate;
    engine::FrameCallbackHandle statisticsUpdate;
    // Rewarded videos asked for in this mine pay out on its game loop, and never after it ends.
    RewardedAdProvider::SceneBinding adsBinding;
};
