/*
 * Assembles the small mine from its members, wires them to each other and runs them through the
 * scene's life. The shorter constructor delegates to the longer one with a null run; a run that is
 * present also connects the coin collection and its repeated offer to the controller. Start
 * publishes the utilities, starts the sound and then the controller, and registers the per-frame
 * updates. The destructor undoes this before the members go.
 */
#include "modes/MissionScene.h"

#include <stdexcept>
#include <utility>

#include "core/Constant.h"
#include "core/Database.h"
#include "core/MineLayout.h"
#include "engine/AppContext.h"
#include "game/GameApp.h"
#include "game/PickupServices.h"
#include "services/MyAdvertisement.h"
#include "services/Tracking.h"
#include "ui/FlyCam.h"
#include "ui/Motion.h"

namespace mission {

namespace {

// Called from the member initializers, so a missing player ends construction with an exception
// before the sound object is built.
engine::AudioPlayer& AudioOf(engine::AppContext& context) {
    if (!context.audio) throw std::invalid_argument("mission::Scene: the app context has no audio player");
    return *context.audio;
}

engine::SceneManager& ScenesOf(engine::AppContext& context) {
    if (!context.scenes) throw std::invalid_argument("mission::Scene: the app context has no scene manager");
    return *context.scenes;
}

} // namespace

Scene::Scene(engine::AppContext& context, Database& database, const Configuration& configuration,
             const MineLayout& layout)
    : Scene(context, database, configuration, layout, sceneName, nullptr) {}

// The stations take the controller and the controller takes the stations, so elevator and
// warehouse are named in the collaborators before they are built. Until their own initializers
// have run they may be bound as references but not used.
Scene::Scene(engine::AppContext& context, Database& database, const Configuration& configuration,
             const MineLayout& layout, const char* scene, std::unique_ptr<Controller::Run> run_)
    : engine::Scene(scene), system(configuration, context.random), sound(context.store, AudioOf(context)),
      preferences(context.store, utilities), graphic(sound, notify, collectible, confirm), missionGraphic(graphic),
      controller(Controller::Collaborators{
          .scheduler = GetScheduler(),
          .store = context.store,
          .clock = context.clock,
          .scenes = ScenesOf(context),
          .database = database,
          .configuration = configuration,
          .layout = layout,
          .system = system,
          .sound = sound,
          .boost = boost,
          .collectible = collectible,
          .skillBuilder = skillBuilder,
          .manager = manager,
          .jumpCash = jumpCash,
          .elevator = elevator,
          .warehouse = warehouse,
          .notify = notify,
          .graphic = graphic,
          .missionGraphic = missionGraphic,
      }),
      elevator(controller, layout.elevator), warehouse(controller, elevator, layout.warehouse),
      collectCash(layout.pickups, pickups::CoinServices(context.random, controller, sound)),
      recollect(layout.recollect, pickups::OfferServices(GetScheduler(), graphic, sound, notify, collectCash,
                                                         controller, [this] { controller.KeepRun(); })),
      run(std::move(run_)) {
    // The controller receives a plain pointer, null for the daily mine; ownership stays with the
    // scene.
    controller.SetRun(run.get());
    if (run) {
        controller.collectItem = &collectCash;
        controller.recollect = &recollect;
        recollect.adsPosition = "RecollectOfflineCash";
    }
    // The shared screen does not count the mission's own popups, so they are checked here: a true
    // that arrives while the completion shows is passed on as false and the camera stays held.
    confirm.setCanDrag = [this](bool value) { graphic.SetCanDrag(value && !missionGraphic.PopupIsShow()); };
    graphic.onCanDrag = [](bool value) {
        // The camera is looked up at each call, so none needs to exist when the scene is built.
        if (FlyCam::instance) FlyCam::instance->CanDrag(value);
    };
    graphic.tracking = Tracking::instance;
    graphic.preferences = &preferences;
    graphic.NotationDisplay();
    graphic.ads = MyAdvertisement::instance;
}

Scene::~Scene() {
    // The workers' trips end first, while the stations they walk between still exist.
    GetScheduler().StopAll();
    // The frame callback captures this scene, so its handle is released before the members it
    // updates are destroyed.
    jumpCashUpdate.Reset();
    // Cleared only while it still points here, so utilities published by another scene are left in
    // place.
    if (Utilities::Instance() == &utilities) Utilities::SetInstance(nullptr);
}

void Scene::Start() {
    // Set before the instance is published, so code that reaches the utilities through Instance()
    // finds the mine's cash format.
    utilities.cashFormat = Utilities::MineCashFormat();
    Utilities::SetInstance(&utilities);
    sound.Start();
    controller.Start();
    // At 120 seconds a video and a ceiling of 600, five videos fill an empty boost.
    boost.Initialize(kAdsBoostBonusTime, kAdsBoostMaxDuration, kAdsBoostEffective);
    if (RewardedAdProvider* provider = RewardedAdProvider::Instance()) adsBinding = provider->BindScene(GetScheduler());
    jumpCashUpdate = GetScheduler().AddFrameCallback([this](double delta) {
        jumpCash.Update(static_cast<float>(delta));
        collectCash.Update(static_cast<float>(delta));
        graphic.UpdateEffects(static_cast<float>(delta));
    });
    // Both hooks go to the store at each call, so the screen keeps no copy of the setting that
    // could fall out of step.
    graphic.reducedMotion = [this] { return motion::Reduced(controller.Store()); };
    graphic.setReducedMotion = [this](bool reduced) { motion::SetReduced(controller.Store(), reduced); };
}

void Scene::OnPause(bool paused) {
    // Coins still flying land before the pause's keeping: the balance holds them from now on.
    if (paused) collectCash.PayAll();
    controller.OnPause(paused);
}

void Scene::OnQuit() { controller.OnQuit(); }

// Registers a factory rather than a scene, so each call of it builds a new mine. The lambda holds
// references to all three arguments.
void RegisterScene(GameApp& app, const Configuration& configuration, const MineLayout& layout) {
    app.Scenes().Register(Scene::sceneName, [&app, &configuration, &layout](engine::AppContext& context) {
        return std::make_unique<Scene>(context, app.GetDatabase(), configuration, layout);
    });
}

} // namespace mission
