/*
 * Carries one offer from its start to a paid video or its expiry. Initialize and Restore both lead
 * to Offer, which shows the button and starts Countdown; Countdown ends in Expire, while a watched
 * video pays and ends the offer itself. Both endings call Refresh before storeNow, so the game is
 * stored with the offer already gone. Load and Save pass the offer from and to the target mine's
 * record through Restore and Keep.
 */
#include "features/Recollect.h"

#include <algorithm>
#include <limits>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "features/CollectItem.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

Recollect::Recollect(const MineLayout::Recollect& values_, Services services_)
    : values(values_), services(std::move(services_)) {
    recollectButton.onClicked.push_back([this] { ShowRecollectPopup(true); });
    videoButton.onClicked.push_back([this] { WatchAdsToRecollect(); });
    closeButton.onClicked.push_back([this] { ShowRecollectPopup(false); });
}

void Recollect::Initialize(std::int32_t offlineTime, double cash) {
    // Written as a negated comparison so that a NaN amount is refused as well.
    if (offlineTime < values.minOfflineTime || !(cash > 0)) return;
    Offer(cash, values.storageTime);
}

void Recollect::Offer(double cash, std::int32_t seconds) {
    storageCash = cash;
    services.graphic.RecollectDisplay(cash);
    buttonShown = true;
    countdown = services.scheduler.Start(Countdown(seconds));
}

engine::Sequence Recollect::Countdown(std::int32_t seconds) {
    secondsLeft = seconds;
    while (secondsLeft > 0) {
        durationLabel.text = Utilities::ConvertTime(secondsLeft);
        co_await engine::Wait(1.0);
        --secondsLeft;
    }
    Expire();
}

void Recollect::Expire() {
    Refresh();
    if (services.storeNow) services.storeNow();
}

void Recollect::ChargeAway(std::int32_t seconds) {
    if (!buttonShown || seconds <= 0) return;
    // With 100 seconds left, 30 away restarts the offer at 70, and 100 or more ends it.
    if (seconds >= secondsLeft) {
        // Without the stop, the old sequence would wake after Refresh, count from 0 to -1 and
        // expire a second time.
        countdown.Stop();
        Expire();
        return;
    }
    Offer(storageCash, secondsLeft - seconds);
}

void Recollect::Restore(const Kept& kept) {
    // Only a real amount comes back (not below 0, not a number, nor endless), and never with more
    // time than an offer has.
    if (!(kept.cash > 0) || kept.cash > std::numeric_limits<double>::max()) return;
    // A negative time away counts as 0, so it cannot lengthen the offer.
    const std::int64_t away = services.secondsAway ? std::max(0, services.secondsAway()) : 0;
    const std::int64_t left = std::min<std::int64_t>(kept.secondsLeft, values.storageTime) - away;
    if (left <= 0) return;
    Offer(kept.cash, static_cast<std::int32_t>(left));
}

Recollect::Kept Recollect::Keep() const {
    if (!buttonShown || !(storageCash > 0)) return {};
    return Kept{.cash = storageCash, .secondsLeft = secondsLeft};
}

void Recollect::Load(Database::Data& data) {
    if (data.targetMine < 0 || static_cast<std::size_t>(data.targetMine) >= data.mine.size()) return;
    const Database::Mine& mine = data.mine[static_cast<std::size_t>(data.targetMine)];
    Restore(Kept{.cash = mine.recollectCash, .secondsLeft = mine.recollectTime});
}

void Recollect::Save(Database::Data& data) const {
    if (data.targetMine < 0 || static_cast<std::size_t>(data.targetMine) >= data.mine.size()) return;
    Database::Mine& mine = data.mine[static_cast<std::size_t>(data.targetMine)];
    // With no offer running, Keep gives zeros, which overwrite whatever the record held.
    const Kept kept = Keep();
    mine.recollectCash = kept.cash;
    mine.recollectTime = kept.secondsLeft;
}

void Recollect::WatchAdsToRecollect() {
    services.showReward(
        [this] {
            // The reward comes a moment after the video: the offer may have run out since.
            if (!(storageCash > 0)) return;
            // Pays before Refresh, which sets storageCash to 0.
            services.collectItem.Collect(storageCash);
            services.sound.Play(Constant::collect);
            countdown.Stop();
            Refresh();
            if (Tracking::instance) Tracking::instance->AdsRevenue(adsPosition);
            if (services.storeNow) services.storeNow();
        },
        [this] {
            services.notify.ShowNotification(Constant::noVideoReward);
            services.sound.Play(Constant::notification);
        });
}

void Recollect::ShowRecollectPopup(bool value) {
    // Opening needs a running offer; closing goes through regardless.
    if (value && !buttonShown) return;
    services.graphic.ShowPopup(value, GraphicGame::Dialog::Recollect);
}

bool Recollect::PopupShown() const { return services.graphic.IsShown(GraphicGame::Dialog::Recollect); }

// Leaves the countdown alone: the callers here have stopped it or been reached from its end.
void Recollect::Refresh() {
    storageCash = 0;
    secondsLeft = 0;
    buttonShown = false;
    durationLabel.text.clear();
    services.graphic.ShowPopup(false, GraphicGame::Dialog::Recollect);
}
