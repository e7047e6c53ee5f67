/*
 * Counts application activations and logs them when verbose. The first object constructed becomes
 * the live one, and Start on any other returns without effect.
 */
#include "services/SocialService.h"

#include <utility>

#include <fmt/format.h>

#include "engine/Log.h"

SocialService* SocialService::instance = nullptr;

SocialService::SocialService(std::string appId_) : appId(std::move(appId_)) {
    if (!instance) instance = this;
}

SocialService::~SocialService() {
    // Only the live object clears the pointer; an idle one that still exists does not take its
    // place, but one constructed later can.
    if (instance == this) instance = nullptr;
}

void SocialService::Start() {
    if (instance != this) return;
    if (!initialized) {
        initialized = true;
        if (verbose)
            engine::Log(engine::LogLevel::Info, fmt::format("social network (stand-in) initialised for {}", appId));
    }
    ++activations;
    if (verbose) engine::Log(engine::LogLevel::Info, "social network (stand-in): application activated");
}

void PushService::Start() {
    started = true;
    if (verbose) engine::Log(engine::LogLevel::Info, fmt::format("push service (stand-in) registered as {}", appId));
}
