#include "game/OfflineIncome.h"

#include <algorithm>
#include <limits>

#include "core/Constant.h"
#include "core/Rounding.h"
#include "core/Setting.h"
#include "core/Utilities.h"
#include "core/Wallet.h"
#include "mine/Elevator.h"
#include "mine/IdleIncome.h"
#include "mine/MineShaft.h"
#include "mine/Warehouse.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

OfflineIncome::OfflineIncome(Collaborators collaborators) : c(std::move(collaborators)) {}

OfflineIncome::Terms OfflineIncome::TermsOf(const Setting& setting) {
    return Terms{.idleCashRate = static_cast<double>(setting.configuration.idleCashRate),
                 .minStorageTime = setting.configuration.minStorageTime,
                 .maxStorageTime = setting.configuration.maxStorageTime};
}

std::int64_t OfflineIncome::MineMultiplier(const Setting& setting, const Database::Data& data,
                                           const Database::Mine& mine) {
    std::int64_t items = 0;
    for (const ItemBoost& item : mine.itemBoost)
        items += item.boostEffective;
    std::int64_t multiplier = (data.foreverBoost == 0 ? 1 : data.foreverBoost) * (items == 0 ? 1 : items);
    if (mine.adsBoostRemaining > 0) multiplier *= setting.boost.effective;
    return multiplier;
}

std::int32_t OfflineIncome::SecondsAway() const {
    return std::max(0, Utilities::GetOfflineTime(c.savedAt ? c.savedAt() : std::string(), c.clock));
}

void OfflineIncome::UpdateIdleCash() {
    idleCash = ManagedIdleIncome(c.shafts, c.elevator, c.warehouse, c.terms.idleCashRate);
    c.graphic.IdleCashDisplay(idleCash);
}

void OfflineIncome::Restore(const Waiting& waiting) {
    // Only a real amount comes back; a damaged one (below 0, not a number, endless) is no offer.
    if (!(waiting.cash > 0) || waiting.cash > std::numeric_limits<double>::max()) return;
    offlineCash = waiting.cash;
    offlineCashFactor = waiting.factor == 2 ? 2 : 1;
    offeredAway = std::max(0, waiting.seconds);
}

OfflineIncome::Waiting OfflineIncome::Kept() const {
    if (!(offlineCash > 0)) return {};
    return Waiting{.cash = offlineCash, .factor = offlineCashFactor, .seconds = offeredAway};
}

void OfflineIncome::SaveOffer(Database::Mine& mine) const {
    const Waiting waiting = Kept();
    mine.offlineOffer = waiting.cash;
    mine.offlineOfferFactor = waiting.factor;
    mine.offlineOfferTime = waiting.seconds;
}

void OfflineIncome::ShowOffer(std::int32_t seconds) {
    c.graphic.DoubleIdleCashRefreshDisplay();
    if (offlineCashFactor == 2) {
        c.graphic.OfflineCashDisplay(offlineCash * 2);
        c.graphic.DoubleIdleCashRewardedDisplay();
    } else {
        c.graphic.OfflineCashDisplay(offlineCash);
    }
    c.graphic.OfflineTimeDisplay(seconds);
    c.closeAllPopups();
    c.graphic.ShowPopup(true, GraphicGame::Dialog::Collect);
}

void OfflineIncome::Offer(std::int32_t away) {
    const std::int32_t maxSeconds = std::max(0, c.terms.maxStorageTime);
    const std::int32_t seconds = std::clamp(away, 0, maxSeconds);
    lastOfflineDuration = seconds;
    double earned = 0;
    if (seconds > 0 && seconds >= c.terms.minStorageTime) {
        // Reckoned from the boosts saved with the mine; the boost load, which follows every offer,
        // brings the running ones back with the time away charged.
        earned = Multiplied(idleCash * static_cast<double>(seconds));
    } else if (c.clearCompletedEvent) {
        c.clearCompletedEvent();
    }
    if (earned == 0) {
        // Nothing new, but an offer that came back with the saved mine is offered again.
        if (offlineCash > 0 && !c.graphic.IsShown(GraphicGame::Dialog::Collect))
            ShowOffer(std::clamp(offeredAway, 0, maxSeconds));
        return;
    }
    offeredAway = away;
    // An amount still waiting from an earlier return is the player's: it is paid before the new
    // one is offered, so going to the background with the popup open loses nothing.
    if (offlineCash > 0) c.wallet.AddCash(offlineCash * offlineCashFactor);
    offlineCash = earned;
    offlineCashFactor = 1;
    ShowOffer(seconds);
}

void OfflineIncome::DoubleIdleCashReward() {
    auto refused = [this] {
        c.notify.ShowNotification(Constant::noVideoReward);
        c.sound.Play(Constant::notification);
    };
    c.showReward(
        [this] {
            // The reward comes a moment after the video: the amount may have been collected since.
            if (offlineCash <= 0) return;
            offlineCashFactor = 2;
            c.graphic.OfflineCashDisplay(offlineCash * 2);
            c.graphic.DoubleIdleCashRewardedDisplay();
            if (Tracking::instance) Tracking::instance->AdsRevenue("DoubleOfflineCash");
        },
        refused);
}

void OfflineIncome::CollectIdleCash() {
    if (offlineCash > 0) {
        if (offlineCashFactor == 1 && c.recollectOffer) c.recollectOffer(offeredAway, offlineCash);
        const double collected = offlineCash * offlineCashFactor;
        if (c.payCollected) {
            c.payCollected(collected);
        } else {
            c.wallet.AddCash(collected);
        }
    }
    offlineCash = 0;
    offlineCashFactor = 1;
    c.graphic.DoubleIdleCashRefreshDisplay();
    c.graphic.ShowPopup(false, GraphicGame::Dialog::Collect);
    c.sound.Play(Constant::collect);
    if (c.clearCompletedEvent) c.clearCompletedEvent();
}

std::string OfflineIncome::GetFullOfflineCash() const {
    const double full = Multiplied(idleCash * static_cast<double>(c.terms.maxStorageTime));
    return Utilities::FormatCash(full);
}
