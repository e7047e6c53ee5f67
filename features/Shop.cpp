/*
 * Sells the catalogue's products for super cash and runs a booth that gives a free bonus, then a
 * limited number of videos, then a wait. The booth's state lives in the key-value store:
 * FreeTaken, VideosLeft and WaitRemaining work it out from there, and Refresh shows the result.
 * CheckAdsCount starts, ends or repairs a wait, so it follows a paid gift or video. A purchase
 * runs from SelectProduct through a confirmation to Buy, which takes the price, hands over the
 * goods and stores the game. Both Bind and Stock must have run before the shop opens.
 */
#include "features/Shop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Records.h"
#include "core/Utilities.h"
#include "core/Wallet.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "features/Inventory.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

// Compares calendar dates, not elapsed time: 23:59 and 00:01 two minutes later are different
// dates.
bool SameDate(const engine::DateTime& a, const engine::DateTime& b) {
    return a.Day() == b.Day() && a.Month() == b.Month() && a.Year() == b.Year();
}

} // namespace

Shop::Shop() {
    shopButton.onClicked.push_back([this] { OpenShop(); });
    closeButton.onClicked.push_back([this] { CloseShop(); });
    superCashAds.watchAdsButton.onClicked.push_back([this] { WatchAdsToGetSuperCash(); });
    for (std::size_t i = 0; i < kChestCount; ++i) {
        const auto kind = static_cast<ChestKind>(i);
        // openChest is tested at the tap, not here, so it may be set after construction.
        chestBooth[i].button.onClicked.push_back([this, kind] {
            if (openChest) openChest(kind);
        });
    }
}

void Shop::Bind(Services bound) {
    // Must come before the next line, which moves from bound.
    dateCheck.Bind(bound.request, bound.timeServer);
    services.emplace(std::move(bound));
}

void Shop::Stock(const ShopCatalogue& products) {
    catalogue = products;
    stocked = true;
    // Builds new booths instead of resizing the old ones, so stocking again does not leave a
    // button with two handlers.
    superCashBooth = std::vector<SuperCashBooth>(catalogue.superCashProduct.size());
    for (std::size_t i = 0; i < superCashBooth.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        superCashBooth[i].button.onClicked.push_back([this, index] { SelectProduct(index); });
    }
    shopButtonView.active = true;
    FillBooths();
    Refresh();
}

// ---- The date check --------------------------------------------------------------------------

void Shop::Start() {
    CheckAdsCount();
    // A shut shop has no free booth to date.
    if (stocked) dateCheck.Ask();
}

void Shop::Initialize() {
    ++initializations;
    CheckAdsCount();
    if (stocked) dateCheck.Ask();
}

std::optional<engine::DateTime> Shop::ServerNow() const {
    // Before the first DateChecked there is no server date, and the caller has to choose a
    // fallback.
    if (!current) return std::nullopt;
    // The scheduler's running time carries the answer forward, so changing the phone's clock does
    // not move it. An answer taken at scheduler time 10 and read at 70 is moved on by 60 seconds.
    const double since = services ? services->scheduler.Time() - answeredAt : 0;
    return current->AddSeconds(std::max(0.0, since));
}

void Shop::DateChecked(const engine::DateTime& local) {
    // Kept together with answeredAt, since ServerNow needs both to tell the present time.
    current = local;
    answeredAt = services ? services->scheduler.Time() : 0;
    if (FreeTaken()) {
        const std::string lastGetAds = GetText(lastGetAdsKey);
        const auto lastGet = engine::DateTime::Parse(lastGetAds);
        if (!lastGet && !lastGetAds.empty()) {
            // An unreadable date cannot prove today's gift was taken: it counts as long ago.
            engine::Log(
                engine::LogLevel::Warning,
                fmt::format("the last free super cash date \"{}\" cannot be read; it counts as long ago", lastGetAds));
        }
        // A calendar date of its own, the year included: a gift taken a year ago to the day is
        // not today's.
        if (!lastGet || !SameDate(*lastGet, local)) {
            // The flag is what opens the booth again; the old date goes with it, as no gift is now
            // on record.
            SetInt(freeSuperCashKey, 0);
            SetText(lastGetAdsKey, "");
        }
    }
    CheckAdsCount();
}

// ---- The free booth --------------------------------------------------------------------------

bool Shop::FreeTaken() const { return GetInt(freeSuperCashKey) != 0; }

std::int32_t Shop::VideosWatched() const {
    // The clamp keeps a damaged count usable: a negative one reads as 0, and a huge one stays
    // small enough for the cast and for the later addition of 1.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(GetInt(bonusAdsCountKey), 0, 1'000'000));
}

// Stops at 0 because the count can pass the limit: with 3 videos per window and 4 watched, none
// are left.
std::int32_t Shop::VideosLeft() const { return std::max(0, catalogue.superCashAds.videosPerWindow - VideosWatched()); }

Shop::FreeBooth Shop::Booth() const {
    // The free gift comes before the video count, so a new day's gift is offered even while a wait
    // is running.
    if (!FreeTaken()) return FreeBooth::Free;
    return VideosLeft() > 0 ? FreeBooth::Video : FreeBooth::Wait;
}

std::optional<engine::DateTime> Shop::LastWatch() const {
    const std::string text = GetText(lastWatchAdsKey);
    // An absent date and one that fails to parse both come back as nullopt, so WaitRemaining
    // treats either as no wait.
    if (text.empty()) return std::nullopt;
    return engine::DateTime::Parse(text);
}

std::int32_t Shop::WaitRemaining() const {
    if (!services || VideosLeft() > 0) return 0;
    const auto last = LastWatch();
    if (!last) return 0;
    const std::int32_t window = catalogue.superCashAds.windowSeconds;
    // A last watch later than the clock's time counts as just now, which gives the full window and
    // not more.
    const double since = std::max(0.0, services->clock.Now().SecondsSince(*last));
    if (since >= window) return 0;
    // Rounds the elapsed time down, so the remaining time is never shown too short: with a window
    // of 3600 and 10.5 seconds gone, 3590 remain.
    return window - static_cast<std::int32_t>(std::floor(since));
}

void Shop::CheckAdsCount() {
    // A wait exists only once the gift is taken and the videos are used up; in other states the
    // stored values stay as they are and the booth is just redrawn.
    if (services && stocked && FreeTaken() && VideosLeft() == 0) {
        const engine::DateTime now = services->clock.Now();
        const std::string text = GetText(lastWatchAdsKey);
        const auto last = engine::DateTime::Parse(text);
        if (text.empty() || (last && *last > now)) {
            // The wait starts when the last video of the window is counted. One stored later than
            // now (the clock was set back) starts over from now, so it never lasts longer.
            SetText(lastWatchAdsKey, now.ToText());
        } else if (!last || now.SecondsSince(*last) >= catalogue.superCashAds.windowSeconds) {
            // Over, or unreadable, which cannot prove a wait is running.
            SetInt(bonusAdsCountKey, 0);
            SetText(lastWatchAdsKey, "");
        }
        // Asked again because the branch above may have just cleared the count. The cooldown flag
        // keeps repeated checks from running a second countdown beside the first.
        if (VideosLeft() == 0 && !cooldown) countdown = services->scheduler.Start(Cooldown());
    }
    Refresh();
}

engine::Sequence Shop::Cooldown() {
    cooldown = true;
    // Read from the clock every second, so time spent in the background counts too.
    for (std::int32_t left = WaitRemaining(); left > 0; left = WaitRemaining()) {
        // If the count is cleared elsewhere, WaitRemaining gives 0 and the loop ends early as
        // well.
        superCashAds.cooldownRemaining.text = Utilities::ConvertTime(left);
        co_await engine::Wait(1.0);
    }
    // Lowered when the loop ends, so the next full window can start a countdown of its own.
    cooldown = false;
    EndWindow();
}

void Shop::EndWindow() {
    // The count and the date are cleared together. A date left behind would be taken as the start
    // of the next wait, which would then seem over as soon as the videos ran out.
    SetInt(bonusAdsCountKey, 0);
    SetText(lastWatchAdsKey, "");
    Refresh();
}

void Shop::Refresh() {
    // Draws from the stored state and writes nothing back. Booth gives a single value, so exactly
    // one of the three layouts below is active.
    SuperCashAds& ads = superCashAds;
    ads.superCashBonus.text = fmt::format("{}", catalogue.superCashAds.bonusSuperCash);
    const FreeBooth booth = Booth();
    ads.free.active = booth == FreeBooth::Free;
    ads.available.active = booth == FreeBooth::Video;
    ads.unavailable.active = booth == FreeBooth::Wait;
    // Before stocking, the layout may already be the free one, but the button stays disabled and
    // the notification hidden.
    ads.watchAdsButton.Interactable(stocked && booth != FreeBooth::Wait);
    ads.cooldownRemaining.text = booth == FreeBooth::Wait ? Utilities::ConvertTime(WaitRemaining()) : std::string();
    ads.notification.active = stocked && booth == FreeBooth::Free;
}

Shop::FreeOutcome Shop::WatchAdsToGetSuperCash() {
    if (!services || !stocked) return FreeOutcome::Closed;
    if (!FreeTaken()) {
        // The first gift is paid without a video; later taps, while the flag is set, go on to the
        // video path.
        PayBonus();
        SetInt(freeSuperCashKey, 1);
        // Dated by the time server when it has answered, so a phone set to another day cannot
        // bring the gift back; by the phone until then.
        SetText(lastGetAdsKey, ServerNow().value_or(services->clock.Now()).ToText());
        // Runs after the flag is written, so the booth moves on from the free layout at once.
        CheckAdsCount();
        services->notify.ShowNotification(
            fmt::format("{}{}{}", Constant::received, catalogue.superCashAds.bonusSuperCash, Constant::superCash));
        services->sound.Play(Constant::purchased);
        return FreeOutcome::Paid;
    }
    if (VideosLeft() == 0) return FreeOutcome::NoVideoLeft;
    // Asking changes nothing in the store; the bonus and the count wait for the success callback.
    services->showReward([this] { VideoRewarded(); }, [this] { Refused(); });
    return FreeOutcome::VideoAsked;
}

void Shop::VideoRewarded() {
    if (Tracking::instance) Tracking::instance->AdsRevenue(adsPosition);
    // The video was watched: it pays even if the window filled up meanwhile.
    PayBonus();
    // This write can fill the window: with 5 videos allowed, going from 4 to 5 leaves none, and
    // the check that follows finds no date and starts the wait from now.
    SetInt(bonusAdsCountKey, VideosWatched() + 1);
    CheckAdsCount();
    services->notify.ShowNotification(
        fmt::format("{}{}{}", Constant::received, catalogue.superCashAds.bonusSuperCash, Constant::superCash));
    services->sound.Play(Constant::purchased);
}

void Shop::PayBonus() {
    // Added before storeGame, so the stored game includes it. Services must be bound, which both
    // callers ensure.
    services->wallet.AddSuperCash(catalogue.superCashAds.bonusSuperCash);
    if (services->storeGame) services->storeGame();
}

// ---- Opening ---------------------------------------------------------------------------------

void Shop::FillBooths() {
    // With no source for the amount, instant cash products show 0.
    const double instantCash = services && services->instantCash ? services->instantCash() : 0;
    for (std::size_t i = 0; i < superCashBooth.size(); ++i) {
        const Product& product = catalogue.superCashProduct[i];
        SuperCashBooth& booth = superCashBooth[i];
        booth.price.text = fmt::format("{}", product.productPrice);
        switch (product.productTYPE) {
        case ProductTYPE::Boost: booth.value.text = Utilities::ConvertTime(product.boostDuration); break;
        case ProductTYPE::InstantCash:
            // The product's factor multiplies the base amount: a base of 200 with a factor of 3
            // shows 600.
            booth.instantCash = instantCash * static_cast<double>(product.instantCashFactor);
            booth.value.text = Utilities::FormatCash(booth.instantCash);
            break;
        }
    }
    for (std::size_t i = 0; i < kChestCount; ++i) {
        // A chest without a price gets an empty label, not a 0.
        const auto price = chestPrice ? chestPrice(static_cast<ChestKind>(i)) : std::nullopt;
        chestBooth[i].price.text = price ? fmt::format("{}", *price) : std::string();
    }
}

void Shop::OpenShop() {
    if (!services || !stocked) return;
    // Filled again at each opening, because the instant cash and chest prices come from callbacks
    // whose answers may have changed.
    FillBooths();
    CheckAdsCount();
    services->graphic.ShowPopup(true, GraphicGame::Dialog::Shop);
}

void Shop::CloseShop() {
    if (services) services->graphic.ShowPopup(false, GraphicGame::Dialog::Shop);
}

bool Shop::IsOpen() const { return services && services->graphic.IsShown(GraphicGame::Dialog::Shop); }

// ---- Buying ----------------------------------------------------------------------------------

Shop::SelectOutcome Shop::SelectProduct(std::int32_t index) {
    if (!services || index < 0 || static_cast<std::size_t>(index) >= catalogue.superCashProduct.size())
        return SelectOutcome::NoSuchProduct;
    const std::int32_t price = catalogue.superCashProduct[static_cast<std::size_t>(index)].productPrice;
    // An early check that spends nothing; a balance equal to the price is enough. Buy decides
    // again when the player confirms.
    if (services->wallet.SuperCash() < price) {
        NotEnoughSuperCash();
        return SelectOutcome::NotEnoughSuperCash;
    }
    services->showConfirm(
        [this, index] { Buy(static_cast<std::size_t>(index)); },
        fmt::format("Do you want to buy this item for <color=#5CEC1FFF>{}</color> super cash?", price));
    return SelectOutcome::Asked;
}

Shop::PurchaseOutcome Shop::Buy(std::size_t index) {
    if (!services || index >= catalogue.superCashProduct.size()) return PurchaseOutcome::NoSuchProduct;
    // A copy, so the price, goods and id stay the same through the calls below even if the
    // catalogue is replaced.
    const Product product = catalogue.superCashProduct[index];
    // The answer may come after the super cash went elsewhere: only what is still there is spent.
    if (!services->wallet.SpendSuperCash(product.productPrice)) {
        NotEnoughSuperCash();
        return PurchaseOutcome::NotEnoughSuperCash;
    }
    const std::string id = ShopCatalogue::Id(product);
    switch (product.productTYPE) {
    case ProductTYPE::Boost:
        services->inventory.Add(Item{.itemTYPE = ItemTYPE::BoostIncome,
                                     .itemCount = 1,
                                     .boostDuration = product.boostDuration,
                                     .boostEffective = product.boostEffective,
                                     .instantCash = 0,
                                     .instantCashFactor = 0});
        services->notify.ShowNotification(Constant::itemMovedToInventory);
        if (Tracking::instance) Tracking::instance->SuperCashUseBuyBoost(product.productPrice, id);
        break;
    case ProductTYPE::InstantCash: {
        // Worked out at the purchase and not read from the booth, whose label holds the figure
        // from the last FillBooths.
        const double instantCash = services->instantCash ? services->instantCash() : 0;
        services->wallet.AddCash(instantCash * static_cast<double>(product.instantCashFactor));
        services->notify.ShowNotification(Constant::purchaseCompleted);
        if (Tracking::instance) Tracking::instance->SuperCashUseBuyCash(product.productPrice, id);
        break;
    }
    }
    // Comes after both the payment and the goods, so one stored state holds the two together.
    if (services->storeGame) services->storeGame();
    services->sound.Play(Constant::purchased);
    FillBooths();
    return PurchaseOutcome::Bought;
}

void Shop::NotEnoughSuperCash() {
    services->notify.ShowNotification(Constant::notEnoughSuperCash);
    services->sound.Play(Constant::notification);
}

// The failure answer to a video request: it tells the player, and neither pays nor counts the
// video.
void Shop::Refused() {
    services->notify.ShowNotification(Constant::noVideoReward);
    services->sound.Play(Constant::notification);
}

// ---- The store -------------------------------------------------------------------------------

std::int64_t Shop::GetInt(std::string_view key) const { return services ? services->store.GetInt(key, 0) : 0; }

std::string Shop::GetText(std::string_view key) const {
    // An unbound shop reads as empty text, and GetInt likewise as 0, so the state methods work
    // before Bind.
    return services ? services->store.GetText(key, "") : std::string();
}

void Shop::SetInt(std::string_view key, std::int64_t value) {
    // The lambda holds views and not copies of the text, which is fine because Write runs it
    // before returning.
    Write(key, [key, value](engine::KeyValueStore& store) { store.SetInt(key, value); });
}

void Shop::SetText(std::string_view key, std::string_view value) {
    Write(key, [key, value](engine::KeyValueStore& store) { store.SetText(key, value); });
}

void Shop::Write(std::string_view key, const std::function<void(engine::KeyValueStore&)>& write) {
    if (!services) return;
    // A failed write does not reach the callers, which carry on and read the old value back from
    // the store.
    try {
        write(services->store);
    } catch (const std::exception& e) {
        // The super cash is paid and stored with the game already; the booth's state is tried
        // again with its next change.
        engine::Log(engine::LogLevel::Error, fmt::format("the shop could not store {}: {}", key, e.what()));
    }
}
