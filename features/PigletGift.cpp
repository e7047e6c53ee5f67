/*
 * Runs a cycle of waiting, flight, return and cooldown, stepped by one call of Update a frame,
 * with a gift popup laid over it. A tap in the air draws the offer and opens the popup; onFocus
 * then stops the piglet's movement. Taking or declining the gift clears onFocus and sets collect,
 * which the next flight step reads to turn the piglet home, while the close control skips the way
 * back and goes straight to the cooldown. The offer on screen is kept in the store, so Initialize
 * can bring it back after a restart. Bind must come before Initialize, which leaves the cycle off
 * without services or resting spots.
 */
#include "features/PigletGift.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

PigletGift::PigletGift() {
    pigletButton.onClicked.push_back([this] { ClickOnPiglet(); });
    freeButton.onClicked.push_back([this] { CollectFreeGift(); });
    adsButton.onClicked.push_back([this] { CollectAdsGift(); });
    superCashButton.onClicked.push_back([this] { WatchAdsToGetSuperCash(); });
    cancelButton.onClicked.push_back([this] { Cancel(); });
    closeButton.onClicked.push_back([this] { ForceClose(); });
    // Dead until StartFlight turns it on; a settled gift or the cooldown turns it off again.
    pigletButton.Interactable(false);
}

void PigletGift::Bind(Services bound, const Configuration& values_) {
    services.emplace(std::move(bound));
    values = values_;
    // Closing every popup (the back key) closes this one as its close control does.
    services->graphic.SetCloser(GraphicGame::Dialog::PiggyBank, [this] { ForceClose(); });
}

void PigletGift::Initialize() {
    // RestingSpot needs at least one place to draw from, and the phase test makes a second call
    // harmless to a running cycle.
    if (!services || values.resting.empty() || phase != Phase::Off) return;
    facingRight = false;
    waited = 0;
    phase = Phase::Waiting;
    const std::int64_t left = services->store.GetInt(pigOfferKey, 0);
    if (left != 1 && left != 2) return;
    // The flight has to start before the popup opens: it places and shows the piglet and clears
    // collect. Any stored value other than 1 or 2 waits out the first delay instead.
    StartFlight();
    OpenPopup(left == 1 ? Offer::Cash : Offer::SuperCash);
}

// A failing store is logged and goes no further, so the popup still opens or closes and the gift
// is still paid; only the memory of the offer across a restart suffers.
void PigletGift::RememberOffer(std::optional<Offer> shown) {
    try {
        if (shown) {
            services->store.SetInt(pigOfferKey, *shown == Offer::Cash ? 1 : 2);
        } else if (services->store.HasKey(pigOfferKey)) {
            services->store.DeleteKey(pigOfferKey);
        }
    } catch (const std::exception& e) {
        engine::Log(engine::LogLevel::Error, fmt::format("the piglet could not store its offer: {}", e.what()));
    }
}

void PigletGift::Update(float delta) {
    switch (phase) {
    case Phase::Off: break;
    case Phase::Waiting:
        waited += delta;
        if (waited >= values.delayTime) StartFlight();
        break;
    case Phase::Flying: UpdateFlight(delta); break;
    case Phase::Returning: UpdateReturn(delta); break;
    case Phase::Cooldown: UpdateCooldown(delta); break;
    }
}

// ---- The cycle -------------------------------------------------------------------------------

engine::Vector3 PigletGift::RestingSpot() {
    const auto count = static_cast<std::int32_t>(values.resting.size());
    return values.resting[static_cast<std::size_t>(services->random.Range(0, count))];
}

engine::Vector3 PigletGift::FlightTarget() {
    const float x = services->random.RangeFloat(-values.screenWidth / 2, values.screenWidth / 2);
    const float y = services->random.RangeFloat(-values.screenHeight / 2, values.screenHeight / 2);
    return {x, y, 0};
}

// Flips the model only when the side changes, so facingRight and the sign of the scale stay in
// step. A point straight above or below keeps the current side.
void PigletGift::Face(engine::Vector3 point) {
    const bool right = point.x > piglet.position.x;
    const bool left = point.x < piglet.position.x;
    if ((right && !facingRight) || (left && facingRight)) {
        // The model is mirrored to look the way it flies.
        piglet.localScale.x = -piglet.localScale.x;
        facingRight = !facingRight;
    }
}

void PigletGift::StartFlight() {
    phase = Phase::Flying;
    // The position is set before Face is called, since Face compares the target with where the
    // piglet is now.
    piglet.position = RestingSpot();
    piglet.active = true;
    pigletButton.Interactable(true);
    collect = false;
    timing = 0;
    target = FlightTarget();
    Face(target);
}

void PigletGift::UpdateFlight(float delta) {
    if (timing >= values.flyingTime) {
        StartReturn();
        return;
    }
    // The open popup holds the piglet where it is, and its flight time with it.
    if (onFocus) return;
    timing += delta;
    piglet.position = engine::MoveTowards(piglet.position, target, delta * values.flyingSpeed);
    // Set by Take or Cancel since the last frame: the flight ends early, whatever time is left.
    if (collect) {
        StartReturn();
        return;
    }
    // An equality test, so it counts on the last step landing exactly on the target. Each target
    // reached leads to another until the flying time runs out.
    if (piglet.position == target) {
        target = FlightTarget();
        Face(target);
    }
}

// The way home leads to a random spot, not the nearest. The button is left as it is, so a piglet
// without a settled gift can still be tapped on its way back.
void PigletGift::StartReturn() {
    phase = Phase::Returning;
    target = RestingSpot();
    Face(target);
}

void PigletGift::UpdateReturn(float delta) {
    if (piglet.position == target) {
        StartCooldown();
        return;
    }
    if (!onFocus) piglet.position = engine::MoveTowards(piglet.position, target, delta * values.returnSpeed);
}

void PigletGift::StartCooldown() {
    phase = Phase::Cooldown;
    piglet.active = false;
    pigletButton.Interactable(false);
    // A warehouse manager's skill running now cuts this cooldown; its end does not lengthen it.
    const auto cut =
        static_cast<std::int32_t>(static_cast<float>(values.cooldownTime) / 100.0F * static_cast<float>(reduceTime));
    // The cut drops its fraction: a cooldown of 90 with 25 percent off gives 22.5, cut to 22, and
    // leaves 68 seconds. A cut of the whole cooldown leaves 0, and the next update starts a
    // flight.
    cooldownLeft = values.cooldownTime - cut;
    waited = 0;
}

void PigletGift::UpdateCooldown(float delta) {
    waited += delta;
    // Counts whole seconds and carries the rest over: a frame of 2.5 seconds takes off two and
    // keeps 0.5.
    while (cooldownLeft > 0 && waited >= 1.0F) {
        waited -= 1.0F;
        --cooldownLeft;
    }
    if (cooldownLeft <= 0) StartFlight();
}

// ---- The popup -------------------------------------------------------------------------------

std::int32_t PigletGift::PigAdsCount() const {
    if (!services) return 0;
    // The clamp makes a negative count 0 and keeps a huge one from overflowing the cast or the
    // later + 1.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(services->store.GetInt(pigAdsCountKey, 0), 0, 1000));
}

// Below three videos the draw is plain. From the third on, the stored time decides: with a last
// video at 08:00, a tap at 19:00 is 39600 seconds later and gets 100, which means cash for any
// ratio below 100; at 20:01 it is 43260 seconds, so the count returns to 0 and the draw is open
// again.
std::int32_t PigletGift::Draw() {
    if (PigAdsCount() >= kVideosPerWindow) {
        const engine::DateTime now = services->clock.Now();
        const std::string text = services->store.GetText(pigAdsTimeKey, "");
        const auto last = engine::DateTime::Parse(text);
        if (last && *last > now) {
            // Stored later than now (the clock was set back): the window starts over from now, so
            // it never lasts longer than twelve hours.
            services->store.SetText(pigAdsTimeKey, now.ToText());
            return 100;
        }
        // An unreadable time cannot prove a window is running.
        if (last && now.SecondsSince(*last) <= kWindowSeconds) return 100;
        services->store.SetInt(pigAdsCountKey, 0);
    }
    return services->random.Range(0, 101);
}

// A missing idleCash callback counts as 0, so the gift falls back to the minimum.
double PigletGift::BaseCash() const {
    const double cash = services->idleCash ? services->idleCash() : 0;
    return std::max(cash, values.minCashBonus);
}

PigletGift::TapOutcome PigletGift::ClickOnPiglet() {
    const bool inTheAir = phase == Phase::Flying || phase == Phase::Returning;
    // collect bars a second gift in the same flight, as the piglet stays in the air while it
    // returns.
    if (!services || collect || onFocus || !inTheAir) return TapOutcome::Ignored;
    std::int32_t r = 100;
    try {
        r = Draw();
    } catch (const std::exception& e) {
        // The store failed: the cash offer is always allowed.
        engine::Log(engine::LogLevel::Error, fmt::format("the piglet could not read its videos' count: {}", e.what()));
    }
    // With a ratio of 20, a draw of 20 offers super cash and 21 offers cash.
    OpenPopup(static_cast<float>(r) > values.superCashAdsRatio ? Offer::Cash : Offer::SuperCash);
    return TapOutcome::Opened;
}

void PigletGift::OpenPopup(Offer shown) {
    onFocus = true;
    offer = shown;
    RememberOffer(offer);
    if (offer == Offer::Cash) {
        // This amount serves the label; Take works the base out again when the gift is paid, so
        // the two can differ if the idle cash changed meanwhile.
        idleCash = BaseCash();
        services->graphic.CashPiggyBankDisplay(idleCash * static_cast<double>(values.freeGiftValueTime));
    }
    cashLayout.active = offer == Offer::Cash;
    superCashLayour.active = offer == Offer::SuperCash;
    services->graphic.ShowPopup(true, GraphicGame::Dialog::PiggyBank);
    services->sound.Play(Constant::popup);
}

bool PigletGift::PopupShown() const { return services && services->graphic.IsShown(GraphicGame::Dialog::PiggyBank); }

// Callers clear onFocus first, so a ForceClose arriving while the popup closes stops at its own
// guard.
void PigletGift::HidePopup() {
    RememberOffer(std::nullopt);
    if (services->graphic.IsShown(GraphicGame::Dialog::PiggyBank))
        services->graphic.ShowPopup(false, GraphicGame::Dialog::PiggyBank);
}

void PigletGift::Take(std::int32_t factor) {
    collect = true;
    // With onFocus cleared, a further press on the popup's buttons returns early and cannot pay
    // again.
    onFocus = false;
    pigletButton.Interactable(false);
    idleCash = BaseCash();
    if (services->collectCash) services->collectCash(idleCash * static_cast<double>(factor), piglet.position);
    services->sound.Play(Constant::collect);
    HidePopup();
    // The coins still in the air count as the player's in every save.
    if (services->storeGame) services->storeGame();
}

void PigletGift::CollectFreeGift() {
    if (!services || !onFocus || offer != Offer::Cash) return;
    Take(values.freeGiftValueTime);
}

void PigletGift::CollectAdsGift() {
    if (!services || !onFocus || offer != Offer::Cash) return;
    // The popup stays open and the piglet held until the video's result comes. After a refusal the
    // player can try again or take the free gift.
    services->showReward(
        [this] {
            Take(values.adsGiftValueTime);
            if (Tracking::instance) Tracking::instance->AdsRevenue(increasePosition);
        },
        [this] { Refused(); });
}

void PigletGift::WatchAdsToGetSuperCash() {
    if (!services || !onFocus || offer != Offer::SuperCash) return;
    // The offer is given up before the result is known, as Cancel also removes it from the store.
    // The reward touches nothing of the cycle, so it can arrive in any phase.
    services->showReward([this] { SuperCashRewarded(); }, [this] { Refused(); });
    // The piglet flies home while the video plays.
    Cancel();
}

void PigletGift::SuperCashRewarded() {
    const std::int32_t count = PigAdsCount() + 1;
    try {
        services->store.SetInt(pigAdsCountKey, count);
        // Only the third video and later ones write the time, so the twelve hours run from the
        // last video watched, not the first.
        if (count >= kVideosPerWindow) services->store.SetText(pigAdsTimeKey, services->clock.Now().ToText());
    } catch (const std::exception& e) {
        engine::Log(engine::LogLevel::Error, fmt::format("the piglet could not store its videos' count: {}", e.what()));
    }
    // Paid even when the count could not be stored.
    if (services->addSuperCash) services->addSuperCash(values.superCashAdsValue);
    services->notify.ShowNotification(
        fmt::format("{}{}{}", Constant::received, values.superCashAdsValue, Constant::superCash));
    services->sound.Play(Constant::purchased);
    if (Tracking::instance) Tracking::instance->AdsRevenue(superCashPosition);
    if (services->storeGame) services->storeGame();
}

void PigletGift::Refused() {
    services->notify.ShowNotification(Constant::noVideoReward);
    services->sound.Play(Constant::notification);
}

// Declines the gift: the same steps home as Take, without the payment or the save.
void PigletGift::Cancel() {
    if (!services || !onFocus) return;
    collect = true;
    onFocus = false;
    pigletButton.Interactable(false);
    HidePopup();
}

void PigletGift::ForceClose() {
    if (!services || !onFocus) return;
    onFocus = false;
    piglet.position = RestingSpot();
    HidePopup();
    // Hides the piglet and turns its button off, so no return flight is needed and collect can
    // stay unset.
    StartCooldown();
}
