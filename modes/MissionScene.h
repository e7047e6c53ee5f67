#pragma once
// The daily mission mine's scene "Cheese": every object of the small mine, built fresh at every
// visit and never stored.

#include <memory>
#include <vector>

#include "core/MissionConfiguration.h"
#include "core/MissionSystem.h"
#include "core/Utilities.h"
#include "engine/Scene.h"
#include "features/Boost.h"
#include "features/CollectItem.h"
#include "features/Collectible.h"
#include "features/JumpCash.h"
#include "features/Recollect.h"
#include "features/SkillBuilder.h"
#include "mine/Elevator.h"
#include "mine/Manager.h"
#include "mine/Warehouse.h"
#include "modes/MissionController.h"
#include "modes/MissionGraphic.h"
#include "services/RewardedAdProvider.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Preferences.h"
#include "ui/Sound.h"

class Database;
class GameApp;
struct MineLayout;

namespace engine {
struct AppContext;
} // namespace engine

namespace mission {

class Scene final : public engine::Scene {
public:
    static constexpr const char* sceneName = "Cheese";

    // The video boost of the mission mine: seconds per video, the most it holds, the multiplier.
    static constexpr std::int32_t kAdsBoostBonusTime = 120;
    static constexpr std::int32_t kAdsBoostMaxDuration = 600;
    static constexpr std::int32_t kAdsBoostEffective = 2;

    // The context must carry its scene manager and an audio player; the store, the balance and
    // the layout outlive the scene.
    Scene(engine::AppContext& context, Database& database, const Configuration& configuration,
          const MineLayout& layout);
    // A mine of the same kind under another name whose run is kept by `run` (the event mine).
    Scene(engine::AppContext& context, Database& database, const Configuration& configuration, const MineLayout& layout,
          const char* scene, std::unique_ptr<Controller::Run> run);
    ~Scene() override;

    void Start() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    // Declared in the order the scene builds them. The skins, the skill tower and the piglet are
    // the plain ones: the mission mine knows none of the main game's bonuses.
    Utilities utilities;
    System system;
    Sound sound;
    Preferences preferences;
    Collectible collectible;
    Boost boost;
    SkillBuilder skillBuilder;
    Manager manager;
    JumpCash jumpCash;
    Notify notify;
    Confirm confirm;
    GraphicGame graphic;
    Graphic missionGraphic;
    Controller controller;
    // The stations take the controller as their host.
    Elevator elevator;
    Warehouse warehouse;
    // The event mine's: its collected offline cash flies in as coins, and undoubled it is
    // offered once more. The daily mission mine earns nothing offline and leaves them idle.
    CollectItem collectCash;
    Recollect recollect;

private:
    std::unique_ptr<Controller::Run> run;
    engine::FrameCallbackHandle jumpCashUpdate;
    // Rewarded videos asked for in this mine pay out on its game loop, and never after it ends.
    RewardedAdProvider::SceneBinding adsBinding;
};

// Makes "Cheese" one of the app's scenes; the configuration and the layout outlive the app.
void RegisterScene(GameApp& app, const Configuration& configuration, const MineLayout& layout);

} // namespace mission
