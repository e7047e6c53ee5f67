#include "features/Recollect.h"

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
    if (offlineTime < values.minOfflineTime || !(cash > 0)) return;
    storageCash = cash;
    services.graphic.RecollectDisplay(cash);
    buttonShown = true;
    countdown = services.scheduler.Start(Countdown());
}

engine::Sequence Recollect::Countdown() {
    secondsLeft = values.storageTime;
    while (secondsLeft > 0) {
        durationLabel.text = Utilities::ConvertTime(secondsLeft);
        co_await engine::Wait(1.0);
        --secondsLeft;
    }
    Refresh();
}

void Recollect::WatchAdsToRecollect() {
    services.showReward(
        [this] {
            // The reward comes a moment after the video: the offer may have run out since.
            if (!(storageCash > 0)) return;
            services.collectItem.Collect(storageCash);
            services.sound.Play(Constant::collect);
            countdown.Stop();
            Refresh();
            if (Tracking::instance) Tracking::instance->AdsRevenue("DoubleOfflineCash");
            if (services.storeNow) services.storeNow();
        },
        [this] {
            services.notify.ShowNotification(Constant::noVideoReward);
            services.sound.Play(Constant::notification);
        });
}

void Recollect::ShowRecollectPopup(bool value) {
    if (value && !buttonShown) return;
    services.graphic.ShowPopup(value, GraphicGame::Dialog::Recollect);
}

bool Recollect::PopupShown() const { return services.graphic.IsShown(GraphicGame::Dialog::Recollect); }

void Recollect::Refresh() {
    storageCash = 0;
    secondsLeft = 0;
    buttonShown = false;
    durationLabel.text.clear();
    services.graphic.ShowPopup(false, GraphicGame::Dialog::Recollect);
}
