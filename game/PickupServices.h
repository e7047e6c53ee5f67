#pragma once
// The flying coins and the collect-again offer of a mine scene, wired to the scene's controller the
// same way in every mine: a coin pays its share into the controller's cash with the cash sound; the
// offer plays the controller's videos and loses the time the mine was away. Only how the mine is
// stored at once differs, and the scene says it.

#include <cstdint>
#include <functional>
#include <utility>

#include "core/Constant.h"
#include "features/CollectItem.h"
#include "features/Recollect.h"
#include "ui/Sound.h"

namespace pickups {

// `Mine` has SetCash(double); it and `sound` must outlive the coins.
template <class Mine> CollectItem::Services CoinServices(engine::Random& random, Mine& mine, Sound& sound) {
    return CollectItem::Services{
        .random = random,
        .pay = [&mine](double cash) { mine.SetCash(cash); },
        .arrived = [&sound] { sound.Play(Constant::cash); },
    };
}

// `Mine` has ShowReward(onRewarded, onFailed) and SecondsAway(); it must outlive the offer.
template <class Mine>
Recollect::Services OfferServices(engine::Scheduler& scheduler, GraphicGame& graphic, Sound& sound, Notify& notify,
                                  CollectItem& coins, Mine& mine, const std::function<void()>& storeNow) {
    return Recollect::Services{
        .scheduler = scheduler,
        .graphic = graphic,
        .sound = sound,
        .notify = notify,
        .collectItem = coins,
        .showReward =
            [&mine](std::function<void()> onRewarded, std::function<void()> onFailed) {
                mine.ShowReward(std::move(onRewarded), std::move(onFailed));
            },
        .storeNow = storeNow,
        .secondsAway = [&mine]() -> std::int32_t { return mine.SecondsAway(); },
    };
}

} // namespace pickups
