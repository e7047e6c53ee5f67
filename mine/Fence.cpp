#include "mine/Fence.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "mine/FenceHost.h"
#include "services/Tracking.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

// A watched video's reward shows on the barrier after this short pause.
constexpr double kRewardDelay = 0.5;
// The skip is reported with the barrier's number: its whole-time price in steps of this.
constexpr std::int32_t kBarrierIdStep = 50;

// The share of the removal still to go, in single precision like the bar and the skip price.
float Share(std::int32_t remaining, std::int32_t duration) {
    // A record without a duration has nothing left to wait for.
    if (duration <= 0) return 0;
    return static_cast<float>(remaining) / static_cast<float>(duration);
}

} // namespace

Fence::Fence() {
    unlockLayout.active = false;
    processLayout.active = false;
    unlockButton.onClicked.push_back([this] { UnlockFence(); });
    videoButton.onClicked.push_back([this] { WatchAdsToReduceProcessTime(); });
    superCashButton.onClicked.push_back([this] { UnlockFenceWithSuperCash(); });
}

void Fence::SetProperty(const Properties& value) {
    StopTimers();
    properties = value;
}

void Fence::Initialize(FenceHost& value) {
    host = &value;
    content.active = true;
    fillBarWidth = processFillBar.width;
    fillBarHeight = processFillBar.height;
    if (properties.process) {
        unlockLayout.active = false;
        unlockButtonView.active = false;
        processLayout.active = true;
        StartProcess();
    } else if (properties.locked) {
        StopTimers();
        durationLabel.text = Utilities::ConvertTime(properties.duration);
        cashPriceLabel.text = Utilities::FormatCash(properties.cashPrice);
        processLayout.active = false;
        unlockButtonView.active = true;
        unlockLayout.active = true;
    }
}

void Fence::CanUnlock(bool value) { unlockButton.Interactable(value); }

void Fence::UnlockFence() {
    if (!host || properties.unlock) return;
    if (properties.process) {
        if (properties.remaining != 0) return;
        properties.unlock = true;
        host->UnlockFence();
        host->GetSound().Play(Constant::explosion);
        return;
    }
    if (!properties.locked) return;
    // The button is only live while the price is affordable; a call anyway pays nothing.
    if (properties.cashPrice > host->GetCash()) return;
    unlockLayout.active = false;
    unlockButtonView.active = false;
    host->SetCash(-properties.cashPrice);
    properties.process = true;
    processLayout.active = true;
    StartProcess();
}

void Fence::WatchAdsToReduceProcessTime() {
    if (!host || !Removing()) return;
    host->ShowReward(
        [this] {
            ReduceTimeProcess();
            if (Tracking::instance) Tracking::instance->AdsRevenue("Barrier");
        },
        [this] { Refuse(Constant::noVideoReward); });
}

void Fence::UnlockFenceWithSuperCash() {
    if (!host || !Removing() || !superCashOffer) return;
    const std::int32_t cost = SkipPrice(properties.remaining, properties.duration, properties.superCashPrice);
    if (host->GetSuperCash() < cost) {
        Refuse(Constant::notEnoughSuperCash);
        return;
    }
    host->ShowConfirm(
        [this, cost] {
            // The countdown goes on behind the question: a removal that ended meanwhile, or super
            // cash spent elsewhere, must not be charged.
            if (!Removing()) return;
            if (host->GetSuperCash() < cost) {
                Refuse(Constant::notEnoughSuperCash);
                return;
            }
            host->SetSuperCash(-cost);
            StopTimers();
            Unlock();
            if (Tracking::instance)
                Tracking::instance->SuperCashUseUnlockBarrier(cost, properties.superCashPrice / kBarrierIdStep);
        },
        SkipQuestion(cost));
}

void Fence::Return(std::int32_t seconds) { TakeTimeAway(properties, seconds); }

void Fence::TakeTimeAway(Properties& record, std::int32_t seconds) {
    if (!record.process || record.remaining <= 0 || seconds <= 0) return;
    // Both are positive, so the difference cannot overflow.
    record.remaining = std::max(0, record.remaining - seconds);
}

std::int32_t Fence::SkipPrice(std::int32_t remaining, std::int32_t duration, std::int32_t price) {
    const float cost = std::ceil(Share(remaining, duration) * static_cast<float>(price));
    return static_cast<std::int32_t>(cost);
}

std::string Fence::SkipQuestion(std::int32_t cost) {
    return fmt::format("Do you want to remove barrier for <color=#5CEC1FFF>{}</color> super cash?", cost);
}

void Fence::StartProcess() {
    StopTimers();
    countdown = host->GetScheduler().Start(Process());
}

engine::Sequence Fence::Process() {
    reducedTimeLabel.text = fmt::format("{}{}", Constant::minus, Utilities::ConvertTime(properties.reduced));
    superCashPriceLabel.text = fmt::format("{}", properties.superCashPrice);
    while (properties.remaining > 0) {
        Display();
        co_await engine::Wait(1.0);
        // Time away may have been charged during the wait; the count never goes below zero.
        properties.remaining = std::max(0, properties.remaining - 1);
    }
    Unlock();
}

engine::Sequence Fence::After(double seconds, void (Fence::*step)()) {
    co_await engine::Wait(seconds);
    (this->*step)();
}

void Fence::Display() {
    processTimeLabel.text = Utilities::ConvertTime(properties.remaining);
    const float share = Share(properties.remaining, properties.duration);
    // The bar shrinks with the time left but never gets narrower than it is high.
    processFillBar.width = std::clamp(fillBarWidth * share, std::min(fillBarHeight, fillBarWidth), fillBarWidth);
    const float price = std::ceil(share * static_cast<float>(properties.superCashPrice));
    superCashPriceLabel.text = fmt::format("{}", static_cast<std::int32_t>(price));
}

void Fence::Unlock() {
    properties.remaining = 0;
    unlockButtonView.active = true;
    processLayout.active = false;
    CanUnlock(true);
}

void Fence::ReduceTimeProcess() {
    // The reward may arrive after the removal was skipped or the barrier opened.
    if (!Removing()) return;
    properties.remaining =
        properties.remaining < properties.reduced ? 0 : properties.remaining - std::max(0, properties.reduced);
    if (properties.remaining > 0) {
        delayed = host->GetScheduler().Start(After(kRewardDelay, &Fence::Display));
        return;
    }
    StopTimers();
    delayed = host->GetScheduler().Start(After(kRewardDelay, &Fence::Unlock));
}

void Fence::StopTimers() {
    countdown.Stop();
    delayed.Stop();
}

void Fence::Refuse(std::string_view text) {
    host->GetNotify().ShowNotification(text);
    host->GetSound().Play(Constant::notification);
}
