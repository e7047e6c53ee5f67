#include "features/Boost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/SavedPiece.h"
#include "core/Utilities.h"
#include "engine/Log.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

Boost* Boost::instance = nullptr;

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, kInt32Min, kInt32Max));
}

// `percent` of `base`, worked in single precision and cut to its whole part, as the skill tower's
// balance was tuned. A percentage that is not a number adds nothing.
std::int32_t PercentOf(float percent, std::int32_t base) {
    if (!std::isfinite(percent)) return 0;
    const float share = percent * static_cast<float>(base) / 100.0F;
    const double whole = std::trunc(static_cast<double>(share));
    return static_cast<std::int32_t>(std::clamp(whole, static_cast<double>(kInt32Min), static_cast<double>(kInt32Max)));
}

float BarWidth(double part) {
    return static_cast<float>(std::clamp(part * static_cast<double>(Boost::kBarWidth),
                                         static_cast<double>(Boost::kMinBarWidth),
                                         static_cast<double>(Boost::kBarWidth)));
}

std::string Times(float value) { return fmt::format("{}{}", Constant::x, value); }

// The strengths and full durations the game's boost items come in; 0 is the permanent kind.
constexpr std::int32_t kItemEffectives[] = {2, 3, 5, 10};
constexpr std::int32_t kItemDurations[] = {0, 1800, 3600, 7200, 14400, 28800, 43200, 86400};

} // namespace

Boost::Boost() : boostSprite(DefaultBoostSprites()) {
    instance = this;
    boostRemaining.text.assign(Constant::boost);
    boostTotalLabel.text = Times(1);
    inventoryBoostEffective.text = Times(1);
}

Boost::~Boost() {
    timer.Stop();
    if (instance == this) instance = nullptr;
}

std::vector<Boost::BoostSprite> Boost::DefaultBoostSprites() {
    std::vector<BoostSprite> sprites;
    for (std::int32_t effective : kItemEffectives) {
        for (std::int32_t duration : kItemDurations)
            sprites.push_back({fmt::format("boostX{}_{}", effective, duration), duration, effective});
    }
    return sprites;
}

std::string Boost::IconOf(std::int32_t effective, std::int32_t maintant) const {
    for (const BoostSprite& sprite : boostSprite) {
        if (sprite.effective == effective && sprite.maintant == maintant) return sprite.icon;
    }
    return {};
}

void Boost::Bind(Services bound) {
    services.emplace(std::move(bound));
    boostButton.onClicked.push_back([this] { OpenBoostPopup(); });
    closeButton.onClicked.push_back([this] { CloseBoostPopup(); });
    videoButton.onClicked.push_back([this] { AddAdsBoost(); });
}

void Boost::Load(const Database::Data& data, std::int32_t away, std::int32_t bonusTime, std::int32_t maxDuration,
                 std::int32_t effective) {
    const Database::Mine& mine = data.mine[static_cast<std::size_t>(data.targetMine)];
    // Both are 0 or more, so the difference cannot overflow. The live values are replaced, not
    // charged again: the timer stands still while the game is away, so they are the saved ones.
    adsBoostRemaining = std::max(0, mine.adsBoostRemaining - away);
    itemBoost = Shared(mine.itemBoost);
    for (auto& running : itemBoost) {
        running->boostRemaining = running->boostRemaining > away ? running->boostRemaining - away : 0;
    }
    std::erase_if(itemBoost, [](const std::shared_ptr<ItemBoost>& running) { return running->boostRemaining == 0; });
    foreverBoost = data.foreverBoost;
    BoostCalculate();
    SetIdleCashBoost(data.idleCashBoost);
    Initialize(bonusTime, maxDuration, effective);
}

void Boost::Save(Database::Data& data) const {
    data.foreverBoost = foreverBoost;
    data.idleCashBoost = idleCashBoost;
    Database::Mine& mine = data.mine[static_cast<std::size_t>(data.targetMine)];
    mine.adsBoostRemaining = adsBoostRemaining;
    mine.itemBoost = Values(itemBoost);
}

void Boost::Initialize(std::int32_t bonusTime, std::int32_t maxDuration, std::int32_t effective) {
    const SkillBuilderProperties skills = services ? services->skills : SkillBuilderProperties{};
    adsBoostBonusTime = Saturate(std::int64_t{bonusTime} + PercentOf(skills.adsBoostTime, bonusTime));
    const float bonus = std::isfinite(skills.adsBoostBonus) ? skills.adsBoostBonus : 0.0F;
    adsBoostEffective = bonus * static_cast<float>(effective) / 100.0F + static_cast<float>(effective);
    adsBoostMaxDuration = Saturate(std::int64_t{maxDuration} + PercentOf(skills.maximumAdsBoostTime, maxDuration));
    BoostCalculate();
    VideoOfferDisplay();
}

void Boost::BoostCalculate() {
    // Item boosts add to each other; the video boost and the permanent multiplier multiply the sum.
    // Boosts without a full duration (the permanent items) add nothing.
    float sum = 0;
    for (const auto& running : itemBoost) {
        if (running->boostMaintant > 0 && running->boostEffective > 0)
            sum += static_cast<float>(running->boostEffective);
    }
    float multiplier = sum == 0 ? 1.0F : sum;
    if (adsBoostRemaining > 0) multiplier *= adsBoostEffective;
    // A multiplier of 0 or less, as an old or broken save reads, would pay nothing (or take cash).
    if (foreverBoost <= 0) foreverBoost = 1;
    totalBoostEffective = multiplier * static_cast<float>(foreverBoost);

    boostTotalLabel.text = Times(totalBoostEffective);
    inventoryBoostEffective.text = boostTotalLabel.text;
    boostBorder.active = totalBoostEffective > 1;

    // The next end among the item boosts that still run: one that has run out (a permanent item
    // waiting to be cleared) must not stop the others from counting down.
    std::int32_t next = 0;
    for (const auto& running : itemBoost) {
        if (running->boostRemaining > 0 && (next == 0 || running->boostRemaining < next))
            next = running->boostRemaining;
    }
    if (boostItemIcon.size() < itemBoost.size()) boostItemIcon.resize(itemBoost.size());
    for (std::size_t i = 0; i < boostItemIcon.size(); ++i) {
        IconSlot& slot = boostItemIcon[i];
        slot.active = i < itemBoost.size();
        slot.icon = slot.active ? IconOf(itemBoost[i]->boostEffective, itemBoost[i]->boostMaintant) : std::string{};
    }

    totalBoostRemaining = next;
    if (next <= 0 || (adsBoostRemaining > 0 && adsBoostRemaining < next)) totalBoostRemaining = adsBoostRemaining;
    totalBoostRemaining = std::max(0, totalBoostRemaining);
    if (totalBoostRemaining > 0) {
        inventoryBoostRemaining.text = Utilities::ConvertTime(totalBoostRemaining);
    } else if (foreverBoost > 1) {
        inventoryBoostRemaining.text.assign(Constant::forever);
    } else {
        inventoryBoostRemaining.text = Utilities::ConvertTime(0);
    }

    if (totalBoostRemaining > 0 && !boosting && services) timer = services->scheduler.Start(Boosting());
    boostDisablePanel.active = totalBoostRemaining == 0 && foreverBoost == 1 && !boosting;
    boostEnabledPanel.active = totalBoostRemaining > 0 || foreverBoost > 1;

    if (services && services->updateIdleCash) services->updateIdleCash();
}

engine::Sequence Boost::Boosting() {
    boosting = true;
    // A second is charged once it has passed, so a start or a return from the background never
    // takes one that was not played.
    while (totalBoostRemaining > 0) {
        inventoryBoostRemaining.text = Utilities::ConvertTime(totalBoostRemaining);
        co_await engine::Wait(1.0);
        if (adsBoostRemaining > 0) {
            --adsBoostRemaining;
            VideoOfferDisplay();
        }
        --totalBoostRemaining;
        for (auto& running : itemBoost) {
            if (running->boostRemaining > 0) --running->boostRemaining;
        }
        if (totalBoostRemaining <= 0) {
            std::erase_if(itemBoost, [](const std::shared_ptr<ItemBoost>& b) { return b->boostRemaining <= 0; });
            // Finds the next end; the timer goes on when there is one.
            BoostCalculate();
        }
    }
    boosting = false;
    boostDisablePanel.active = foreverBoost == 1;
}

void Boost::AddItemBoost(const ItemBoost& boost) {
    if (boost.boostEffective <= 0) {
        engine::Log(
            engine::LogLevel::Warning,
            fmt::format("an item boost of strength {} multiplies nothing; it is not started", boost.boostEffective));
        return;
    }
    // Only a boost that counts joins: one without a full duration would swallow the new time.
    auto same = std::find_if(itemBoost.begin(), itemBoost.end(), [&boost](const std::shared_ptr<ItemBoost>& b) {
        return b->boostEffective == boost.boostEffective && b->boostMaintant > 0 && boost.boostMaintant > 0;
    });
    if (same != itemBoost.end()) {
        (*same)->boostRemaining =
            Saturate(std::int64_t{std::max(0, (*same)->boostRemaining)} + std::max(0, boost.boostRemaining));
    } else {
        itemBoost.push_back(std::make_shared<ItemBoost>(boost));
    }
    BoostCalculate();
}

void Boost::AddAdsBoost() {
    if (!services || !services->showReward) {
        Refused();
        return;
    }
    services->showReward(
        [this] {
            const std::int64_t topped = std::int64_t{adsBoostRemaining} + adsBoostBonusTime;
            adsBoostRemaining =
                static_cast<std::int32_t>(std::clamp<std::int64_t>(topped, 0, std::max(0, adsBoostMaxDuration)));
            VideoOfferDisplay();
            BoostCalculate();
            if (services->adsRevenue) services->adsRevenue(adsPosition);
        },
        [this] { Refused(); });
}

void Boost::Refused() {
    if (!services) return;
    services->notify.ShowNotification(Constant::noVideoReward);
    services->sound.Play(Constant::notification);
}

void Boost::OpenBoostPopup() {
    if (services) services->graphic.ShowPopup(true, GraphicGame::Dialog::Boost);
}

void Boost::CloseBoostPopup() {
    if (services) services->graphic.ShowPopup(false, GraphicGame::Dialog::Boost);
}

void Boost::SetForeverBoost(std::int32_t value) {
    foreverBoost = value;
    BoostCalculate();
}

void Boost::SetIdleCashBoost(std::int32_t value) {
    idleCashBoost = value;
    idleCashBoostLabel.text = fmt::format("{}{}", Constant::x, value);
    idleCashBoostLabel.active = value > 1;
}

void Boost::VideoOfferDisplay() {
    const std::int64_t room = std::max<std::int64_t>(0, std::int64_t{adsBoostMaxDuration} - adsBoostRemaining);
    const auto next = static_cast<std::int32_t>(std::min<std::int64_t>(adsBoostBonusTime, room));
    boostTimeBonus.text = fmt::format("{}{}", Constant::forAnAdditional, Utilities::ConvertTime(next));
    boostEffectiveBonus.text = fmt::format("{}{}{}", Constant::x, adsBoostEffective, Constant::income);
    if (adsBoostMaxDuration > 0) {
        const auto max = static_cast<double>(adsBoostMaxDuration);
        const std::int64_t after = std::min<std::int64_t>(
            std::max<std::int64_t>(std::int64_t{adsBoostBonusTime} + adsBoostRemaining, adsBoostBonusTime),
            adsBoostMaxDuration);
        fillBarInner.width = BarWidth(static_cast<double>(after) / max);
        fillBarOuter.width = BarWidth(static_cast<double>(adsBoostRemaining) / max);
    } else {
        // Without a ceiling no video can add anything.
        fillBarInner.width = kMinBarWidth;
        fillBarOuter.width = kMinBarWidth;
    }
    if (adsBoostRemaining > 0) {
        boostRemaining.text = Utilities::ConvertTime(adsBoostRemaining);
    } else {
        boostRemaining.text.assign(Constant::boost);
    }
}
