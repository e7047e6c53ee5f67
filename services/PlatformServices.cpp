/*
 * Wires the ad networks, provider and facade together once the settings have passed their check.
 * Members are built in the header's order, so the settings and the scheduler exist before the
 * networks that take them.
 */
#include "services/PlatformServices.h"

#include <utility>

namespace {

// Checked before any network starts, since they act on the settings at once.
SimulatedAdSettings Checked(SimulatedAdSettings settings) {
    settings.Validate("the ad settings");
    return settings;
}

} // namespace

PlatformServices::PlatformServices(engine::KeyValueStore& store, engine::Random& random, AnalyticsSink& sink,
                                   SimulatedAdSettings adSettings_)
    : adSettings(Checked(std::move(adSettings_))), tracking(sink, store), networkA(scheduler, random, adSettings),
      networkB(scheduler, random, adSettings), provider(networkA, networkB, random), advertisement(tracking) {
    // The provider keeps its own copy, so a later change to the placement in `adSettings` does not
    // reach it.
    provider.placementId = adSettings.service.placementId;
}

void PlatformServices::Start() { provider.Start(); }

void PlatformServices::Step(double deltaSeconds) { scheduler.Step(deltaSeconds); }
