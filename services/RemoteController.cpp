/*
 * Registers the first controller built as the live one; destroying a duplicate leaves that
 * registration alone.
 */
#include "services/RemoteController.h"

RemoteController* RemoteController::instance = nullptr;

RemoteController::RemoteController() {
    if (!instance) instance = this;
}

// Delegation registers the object first; the arguments then replace the default values.
RemoteController::RemoteController(std::int32_t adsRate_, std::int32_t adsDelay_, bool forceAds_) : RemoteController() {
    adsRate = adsRate_;
    adsDelay = adsDelay_;
    forceAds = forceAds_;
}

RemoteController::~RemoteController() {
    if (instance == this) instance = nullptr;
}
