/*
 * Packs the mine's services into one record for the boost, with callbacks that hold the host by
 * reference, so the host must live as long as the boost may call them.
 */
#include "mine/BoostBinding.h"

#include <functional>
#include <string_view>
#include <utility>

#include "features/Boost.h"
#include "features/SkillBuilder.h"
#include "mine/RosterHost.h"
#include "services/Tracking.h"

void BindBoost(Boost& boost, RosterHost& host, engine::Scheduler& scheduler) {
    boost.Bind(Boost::Services{
        .scheduler = scheduler,
        .sound = host.GetSound(),
        .notify = host.GetNotify(),
        .graphic = host.GetGraphic(),
        .skills = host.GetSkillBuilder().Property,
        .showReward =
            [&host](std::function<void()> onRewarded, std::function<void()> onFailed) {
                host.ShowReward(std::move(onRewarded), std::move(onFailed));
            },
        .updateIdleCash = [&host] { host.UpdateIdleCash(); },
        .adsRevenue =
            [](std::string_view position) {
                // Looked up at each report, so without a tracking instance the report is simply
                // dropped.
                if (Tracking::instance) Tracking::instance->AdsRevenue(position);
            },
    });
}
