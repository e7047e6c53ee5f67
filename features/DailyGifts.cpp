#include "features/DailyGifts.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Records.h"
#include "core/Utilities.h"
#include "core/Wallet.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "features/Inventory.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"
#include "ui/Tutorial.h"

namespace {

// The button shows by itself once the tutorial is past this step.
constexpr std::int64_t kTutorialLastStep = 7;

bool SameDate(const engine::DateTime& a, const engine::DateTime& b) {
    return a.Day() == b.Day() && a.Month() == b.Month() && a.Year() == b.Year();
}

} // namespace

DailyGifts::DailyGifts() {
    openButton.onClicked.push_back([this] { DailyGiftDisplay(); });
    collectButton.onClicked.push_back([this] { CollectGift(); });
    closeButton.onClicked.push_back([this] { CloseDailyGiftPopup(); });
    collectButton.Interactable(false);
}

void DailyGifts::Bind(Services bound) {
    dateCheck.Bind(bound.request, bound.timeServer);
    services.emplace(std::move(bound));
    services->graphic.SetCloser(GraphicGame::Dialog::DailyGift, [this] { CloseDailyGiftPopup(); });
}

void DailyGifts::Stock(const std::vector<Days>& calendar) {
    days = calendar;
    stocked = days.size() == kDayCount;
    for (std::size_t i = 0; i < kDayCount; ++i) {
        const std::size_t gifts = i < days.size() ? days[i].gifts.size() : 0;
        // Days 1 to 6 show their first gift only.
        daysItem[i].labels.assign(i + 1 < kDayCount ? std::min<std::size_t>(gifts, 1) : gifts, engine::Label{});
    }
    PlaceFrame();
}

// ---- The date check --------------------------------------------------------------------------

void DailyGifts::Initialize() {
    ++initializations;
    if (stocked) dateCheck.Ask();
}

std::optional<engine::DateTime> DailyGifts::ServerNow() const {
    if (!current) return std::nullopt;
    const double since = services ? services->scheduler.Time() - answeredAt : 0;
    return current->AddSeconds(std::max(0.0, since));
}

void DailyGifts::DateChecked(const engine::DateTime& local) {
    current = local;
    answeredAt = services ? services->scheduler.Time() : 0;
    if (services && services->store.GetInt(Tutorial::key, 0) > kTutorialLastStep) dailyButton.active = true;
    // A calendar that never gave a gift has nothing to wait for, whatever today's date: the
    // earliest date stands for "never", not for a 1 January. The year counts too, so a gift taken
    // a year ago to the day is not today's.
    const bool never = LastGift == engine::DateTime::MinValue();
    collected = never || !SameDate(local, LastGift);
    if (collected && DailyGift >= static_cast<std::int32_t>(kDayCount)) DailyGift = 0;
    PlaceFrame();
    animationLoops = collected;
    collectButton.Interactable(collected);
}

void DailyGifts::PlaceFrame() {
    // Before any gift of the cycle is taken the frame marks day 1, whether or not it waits.
    const std::int32_t index = collected ? DailyGift : DailyGift - 1;
    currentDay = static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, kDayCount - 1));
}

void DailyGifts::ActiveDailyButton() { dailyButton.active = true; }

// ---- The calendar popup ----------------------------------------------------------------------

std::string DailyGifts::LabelOf(const Gifts& gift) const {
    switch (gift.itemTYPE) {
    case ItemTYPE::SuperCash: return fmt::format("{}", gift.superCash);
    case ItemTYPE::BoostIncome: return fmt::format("{}", gift.count);
    case ItemTYPE::InstantCash: {
        const double instantCash = services && services->instantCash ? services->instantCash() : 0;
        return Utilities::ConvertCash(instantCash * static_cast<double>(gift.instantCashFactor));
    }
    case ItemTYPE::BoostIdleCash: break;
    }
    return {};
}

void DailyGifts::DailyGiftDisplay() {
    if (!services || !stocked) return;
    collectButton.Interactable(collected);
    for (std::size_t i = 0; i < kDayCount; ++i) {
        DayCell& cell = daysItem[i];
        for (std::size_t g = 0; g < cell.labels.size(); ++g)
            cell.labels[g].text = LabelOf(days[i].gifts[g]);
        cell.collectedMark.active = static_cast<std::int32_t>(i) < DailyGift;
    }
    services->graphic.ShowPopup(true, GraphicGame::Dialog::DailyGift);
}

bool DailyGifts::IsOpen() const { return services && services->graphic.IsShown(GraphicGame::Dialog::DailyGift); }

DailyGifts::CollectOutcome DailyGifts::CollectGift() {
    if (!services || !stocked) return CollectOutcome::Closed;
    if (!collected) return CollectOutcome::NothingToCollect;
    collected = false;
    collectButton.Interactable(false);
    const auto day = static_cast<std::size_t>(std::clamp<std::int32_t>(DailyGift, 0, kDayCount - 1));
    daysItem[day].collectedMark.active = true;
    // Dated by the time server, which has answered (nothing is collectable before): a phone set
    // to another day can neither bring the gift back nor hold the next one.
    LastGift = ServerNow().value_or(LastGift);
    DailyGift = static_cast<std::int32_t>(day) + 1;
    animationLoops = false;
    const std::vector<Gifts>& gifts = days[day].gifts;
    if (day + 1 == kDayCount) {
        for (const Gifts& gift : gifts)
            Grant(gift);
    } else if (!gifts.empty()) {
        Grant(gifts.front());
    }
    PlaceFrame();
    services->sound.Play(Constant::rewarded);
    services->notify.ShowNotification(Constant::collectSuccessfully);
    // The gift and the day it was taken are in the stored game before the calendar says so.
    if (services->storeGame) services->storeGame();
    return CollectOutcome::Collected;
}

void DailyGifts::Grant(const Gifts& gift) {
    switch (gift.itemTYPE) {
    case ItemTYPE::InstantCash: {
        const double instantCash = services->instantCash ? services->instantCash() : 0;
        const double cash = instantCash * static_cast<double>(gift.instantCashFactor);
        if (services->collectCash) {
            services->collectCash(cash);
        } else {
            services->wallet.AddCash(cash);
        }
        break;
    }
    case ItemTYPE::SuperCash: services->wallet.AddSuperCash(gift.superCash); break;
    case ItemTYPE::BoostIncome:
        services->inventory.Add(Item{.itemTYPE = ItemTYPE::BoostIncome,
                                     .itemCount = gift.count,
                                     .boostDuration = gift.boostDuration,
                                     .boostEffective = gift.boostEffective,
                                     .instantCash = 0,
                                     .instantCashFactor = 0});
        break;
    case ItemTYPE::BoostIdleCash: break;
    }
    if (Tracking::instance) Tracking::instance->SetDailyRewardCount(Tracking::instance->DailyRewardCount() + 1);
}

void DailyGifts::CloseDailyGiftPopup() {
    if (!services) return;
    // Closing every popup closes this one too; only a calendar that was open offers the rating.
    const bool wasOpen = IsOpen();
    services->graphic.ShowPopup(false, GraphicGame::Dialog::DailyGift);
    if (!wasOpen) return;
    const bool rated = services->rated && services->rated();
    if ((DailyGift == 3 || DailyGift == 7) && !rated && !showRating && services->showRating) {
        showRating = true;
        services->showRating();
    }
}

// ---- The save --------------------------------------------------------------------------------

void DailyGifts::Load(Database::Data& data) {
    DailyGift = data.dailyGifts;
    if (DailyGift < 0 || DailyGift > static_cast<std::int32_t>(kDayCount)) {
        // A count past the calendar has no day to give: the cycle starts over.
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("the saved daily gift count {} is not 0 to 7; the calendar starts over", DailyGift));
        DailyGift = 0;
    }
    if (data.lastGift.empty()) data.lastGift = engine::DateTime::MinValue().ToText();
    if (auto parsed = engine::DateTime::Parse(data.lastGift)) {
        LastGift = *parsed;
    } else {
        engine::Log(
            engine::LogLevel::Warning,
            fmt::format("the last daily gift date \"{}\" cannot be read; the calendar starts over", data.lastGift));
        LastGift = engine::DateTime::MinValue();
    }
    PlaceFrame();
    Initialize();
}

void DailyGifts::Save(Database::Data& data) const {
    data.dailyGifts = DailyGift;
    data.lastGift = LastGift.ToText();
}
