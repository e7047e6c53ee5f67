/*
 * Ties the shared mission mine to the event's own save: it turns the stored record into a run,
 * writes the run back, pays points for a finished one and resets the record when it is claimed.
 * Every write first fetches the stored record and replaces only the run's fields, so other event
 * data, such as the points, is carried along. The controller loads once at its start, saves
 * whenever it keeps the run, and claims only after completion.
 */
#include "modes/EventMine.h"

#include <memory>
#include <stdexcept>

#include "engine/AppContext.h"
#include "features/EventDatabase.h"
#include "features/EventRun.h"
#include "game/GameApp.h"
#include "modes/MissionScene.h"
#include "services/Tracking.h"

namespace event {

MineRun::MineRun(Database& database_, const Configuration& events_, const mission::Configuration& balance_,
                 engine::Random& random_)
    : database(database_), events(events_), balance(balance_), random(random_), system(balance_, events_, random_) {}

std::int32_t MineRun::UnlockCondition() {
    // An unknown mission gives 0. The controller then takes its shaft marker away before the first
    // shaft, so nothing can be built and the run never completes.
    const Configuration::EventMission* mission = events.FindMission(database.GetData().missionTYPE);
    return mission ? mission->missionUnlockCondition : 0;
}

mission::Controller::SavedRun MineRun::Load() {
    Database::Data data = database.GetData();
    // Runs at every load, so a resumed run is reported as well as a new one.
    if (Tracking::instance) {
        Tracking::instance->EventDifficult(data.missionTYPE);
        Tracking::instance->EventCount();
    }
    // The shaft list alone tells a new run from a kept one: a run left before its first shaft
    // starts over with the start cash.
    if (data.mineShaft.empty()) {
        // A new run.
        data.Initialize();
        data.cash = events.general.startCash;
        database.SetData(data);
    }
    return {.cash = data.cash,
            .currentUnlocked = data.currentUnlocked,
            .mineShaft = data.mineShaft,
            .elevator = data.elevator,
            .warehouse = data.warehouse,
            .profile = data.profile,
            .elevatorRecruitment = data.elevatorRecruitment,
            .warehouseRecruitment = data.warehouseRecruitment,
            .mineShaftRecruitment = data.mineShaftRecruitment,
            .fenceIndex = data.fenceIndex,
            .fence = data.fence,
            .idleCash = data.idleCash,
            .offline = data.offline,
            .adsBoostRemaining = data.adsBoostRemaining,
            .waiting = {.cash = data.offlineOffer, .factor = data.offlineOfferFactor, .seconds = data.offlineOfferTime},
            .recollect = {.cash = data.recollectCash, .secondsLeft = data.recollectTime}};
}

void MineRun::Save(const mission::Controller::SavedRun& run) {
    Database::Data data = database.GetData();
    data.cash = run.cash;
    data.currentUnlocked = run.currentUnlocked;
    data.mineShaft = run.mineShaft;
    data.elevator = run.elevator;
    data.warehouse = run.warehouse;
    data.profile = run.profile;
    data.elevatorRecruitment = run.elevatorRecruitment;
    data.warehouseRecruitment = run.warehouseRecruitment;
    data.mineShaftRecruitment = run.mineShaftRecruitment;
    data.fenceIndex = run.fenceIndex;
    // Without a barrier record to keep, the one stored earlier stays as it was.
    if (run.fence) data.fence = *run.fence;
    data.idleCash = run.idleCash;
    data.offline = run.offline;
    data.adsBoostRemaining = run.adsBoostRemaining;
    data.offlineOffer = run.waiting.cash;
    data.offlineOfferFactor = run.waiting.factor;
    data.offlineOfferTime = run.waiting.seconds;
    data.recollectCash = run.recollect.cash;
    data.recollectTime = run.recollect.secondsLeft;
    database.SetData(data);
}

mission::Controller::Run::Paid MineRun::Complete(const mission::Controller::SavedRun& run) {
    // CompleteRun works on the database, so the final state must be there first. The total is read
    // back only after the points are paid.
    Save(run);
    // Stored at once: a game closed now keeps the points.
    const std::int32_t points = CompleteRun(database, events, random);
    return {.points = points, .total = database.GetData().eventPoints};
}

// The controller takes these terms in SetRun, in place of the ones it was built with, which carry
// only an idle rate.
OfflineIncome::Terms MineRun::Offline() const {
    return {.idleCashRate = static_cast<double>(events.general.idleCashRate),
            .minStorageTime = events.general.minStorageTime,
            .maxStorageTime = events.general.maxStorageTime};
}

void MineRun::Claim() {
    Database::Data data = database.GetData();
    // After the reset the next Load finds no shafts and begins a new run.
    data.Initialize();
    database.SetData(data);
}

void RegisterScene(GameApp& app, const mission::Configuration& balance, const MineLayout& layout,
                   const Configuration& events) {
    // The store is looked up when the scene opens, not at registration, when it may not exist yet.
    // The captured references are used at every opening.
    app.Scenes().Register(MineRun::sceneName, [&app, &balance, &layout, &events](engine::AppContext& context) {
        Database* database = app.EventDatabase();
        if (!database) throw std::logic_error("the event mine opened before the game started");
        return std::make_unique<mission::Scene>(context, app.GetDatabase(), balance, layout, MineRun::sceneName,
                                                std::make_unique<MineRun>(*database, events, balance, context.random));
    });
}

} // namespace event
