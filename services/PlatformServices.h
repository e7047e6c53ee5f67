#pragma once
// The platform facades of one run, made once by the app and kept across every scene.

#include "engine/Scheduler.h"
#include "services/MyAdvertisement.h"
#include "services/RemoteController.h"
#include "services/RewardedAdProvider.h"
#include "services/SimulatedAdService.h"
#include "services/SimulatedAdSettings.h"
#include "services/SimulatedVideoSdk.h"
#include "services/Tracking.h"

namespace engine {
class KeyValueStore;
class Random;
} // namespace engine

class AnalyticsSink;

// Owns analytics, the two simulated ad networks, the ads facades over them and the remote ad
// switches, plus the app's own scheduler on which network loads and video countdowns run: it is
// stepped by the app every frame, whatever the scene, and its time is the game clock (seconds
// since the application started). Rewards themselves are delivered on the bound scene's
// scheduler, so no reward outlives the scene whose callback it is.
class PlatformServices {
public:
    // All references must outlive this object. Throws BalanceError for unusable ad settings.
    PlatformServices(engine::KeyValueStore& store, engine::Random& random, AnalyticsSink& sink,
                     SimulatedAdSettings adSettings = {});
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Start-up of the ads provider (network A's initialisation and first load).
    void Start();
    // One frame of the app: loads, readiness and video countdowns advance.
    void Step(double deltaSeconds);
    // Seconds since the application started.
    double GameClock() const { return scheduler.Time(); }

    // A scene binds its scheduler for as long as it runs, to receive its rewards.
    [[nodiscard]] RewardedAdProvider::SceneBinding BindScene(engine::Scheduler& sceneScheduler) {
        return provider.BindScene(sceneScheduler);
    }

    // The networks read these at each load and show, so changing them takes effect from then on.
    SimulatedAdSettings adSettings;
    // Before the objects below, so it goes after them: they stop their sequences while it exists.
    engine::Scheduler scheduler;
    Tracking tracking;
    RemoteController remote;
    SimulatedVideoSdk networkA;
    SimulatedAdService networkB;
    RewardedAdProvider provider;
    MyAdvertisement advertisement;
};
