/*
 * Sells manager chests and plays their opening. BuyBox only asks for confirmation; Buy then takes
 * the super cash, draws the cards and calls Apply, which gives them to the roster, stores the game
 * and starts the show as a timed sequence. `screen` says whether the popup is closed, on the offer
 * or in the show, `phase` how far the show has come, and `origin` where closing leads back to.
 * Bind has to come first: without services the public entry points give up early or return 0.
 */
#include "features/ManagerChest.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/ManagerCards.h"
#include "core/Wallet.h"
#include "engine/Random.h"
#include "services/Tracking.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

using Dialog = GraphicGame::Dialog;

// The show's two waits, in game seconds.
constexpr double kShortWait = 0.5;
constexpr double kDealTime = 1.0;

constexpr std::string_view kZoomIn = "Chest Zoom In";
constexpr std::string_view kZoomOut = "Chest Zoom Out";
constexpr std::string_view kChestActive = "Active";
constexpr std::string_view kChestDeactive = "Deactive";
constexpr std::string_view kOpenCard = "Open Card";
constexpr std::string_view kCardDeal = "Card Deal";
constexpr std::string_view kCardReward = "Card Reward";

} // namespace

ManagerChest::ManagerChest() {
    for (std::size_t i = 0; i < kKindCount; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        // The index is captured by value, so each button keeps its own chest after the loop has
        // ended.
        offers[i].buyButton.onClicked.push_back([this, index] { BuyBox(index); });
    }
    closeButton.onClicked.push_back([this] { CloseGachaPopup(); });
    showCloseButton.onClicked.push_back([this] { CloseShow(); });
}

ManagerChest::~ManagerChest() {
    // The sequence works on this object's members and the closer holds its pointer, so both are
    // let go before the object is gone.
    show.Stop();
    if (services) services->graphic.SetCloser(Dialog::Gacha, {});
}

void ManagerChest::Bind(Services bound) {
    services.emplace(std::move(bound));
    services->graphic.SetCloser(Dialog::Gacha, [this] { CloseGachaPopup(); });
}

std::int32_t ManagerChest::Price(Kind kind) const {
    if (!services) return 0;
    const Setting::ManagerChest& chest = services->setting.superManagerConfig.managerChest;
    return kind == Kind::Small ? chest.smallBoxPrice : chest.mediumBoxPrice;
}

std::int32_t ManagerChest::MaxCard(Kind kind) const {
    if (!services) return 0;
    const Setting::ManagerChest& chest = services->setting.superManagerConfig.managerChest;
    return kind == Kind::Small ? chest.smallBoxMaxCard : chest.mediumBoxMaxCard;
}

std::int32_t ManagerChest::SameCard(Kind kind) const {
    if (!services) return 0;
    const Setting::ManagerChest& chest = services->setting.superManagerConfig.managerChest;
    return kind == Kind::Small ? chest.smallBoxSameCard : chest.mediumBoxSameCard;
}

// Game seconds since Apply started the show. It goes on counting in the Done phase and falls back
// to 0 once StopShow resets the phase.
double ManagerChest::ShowTime() const {
    return services && phase != Phase::None ? services->scheduler.Time() - showStarted : 0;
}

// ---- The offer --------------------------------------------------------------------------------

void ManagerChest::OpenChestPopup() {
    if (!services) return;
    ShowOffer();
    services->graphic.ShowPopup(true, Dialog::Gacha);
}

void ManagerChest::ShowOffer() {
    screen = Screen::Offer;
    for (std::size_t i = 0; i < kKindCount; ++i) {
        const auto kind = static_cast<Kind>(i);
        offers[i].price.text = fmt::format("{}", Price(kind));
        offers[i].cards.text = fmt::format("{} cards, {} of one manager", MaxCard(kind), SameCard(kind));
        // A chest the player cannot pay for still answers, with the reason.
        offers[i].buyButton.Interactable(true);
    }
}

ManagerChest::BuyOutcome ManagerChest::BuyBox(std::int32_t index) {
    if (!services) return BuyOutcome::Unbound;
    if (index < 0 || index >= static_cast<std::int32_t>(kKindCount)) return BuyOutcome::NoSuchChest;
    const auto kind = static_cast<Kind>(index);
    const std::int32_t price = Price(kind);
    if (services->wallet.SuperCash() < price) {
        services->notify.ShowNotification(Constant::notEnoughSuperCash);
        services->sound.Play(Constant::notification);
        return BuyOutcome::NotEnoughSuperCash;
    }
    // Nothing is paid here. The callback carries the kind and not the price, since Buy reads the
    // price again when the player confirms.
    services->showConfirm(
        [this, kind] { Buy(kind); },
        fmt::format("Do you want to buy manager chest for <color=#5CEC1FFF>{}</color> super cash?", price));
    return BuyOutcome::Asked;
}

void ManagerChest::Buy(Kind kind) {
    const std::int32_t price = Price(kind);
    // The super cash may have gone on something else while the question waited.
    if (!services->wallet.SpendSuperCash(price)) {
        services->notify.ShowNotification(Constant::notEnoughSuperCash);
        services->sound.Play(Constant::notification);
        return;
    }
    // The draw comes after the payment went through and before Apply, which works on whatever
    // managerCards holds.
    RandomCard(MaxCard(kind), SameCard(kind));
    if (Tracking::instance) Tracking::instance->SuperCashUseBuyBox(price, boxIds[static_cast<std::size_t>(kind)]);
    Apply();
}

// ---- The draw ---------------------------------------------------------------------------------

std::vector<ManagerCard> ManagerChest::Draw(const std::vector<Skill>& pool, std::int32_t total, std::int32_t same,
                                            engine::Random& random) {
    // Draws `same` copies of one skill, then the rest one by one, with a single entry per skill.
    // For a total of 10 and `same` of 4, the first pick starts at 4 and six single draws follow,
    // so the counts add up to 10. A skill listed twice in the pool is twice as likely per pick.
    std::vector<ManagerCard> drawn;
    if (pool.empty() || total <= 0) return drawn;
    // More equal cards than the chest holds would overshoot the total: 12 of 10 becomes 10 of 10.
    same = std::clamp(same, 0, total);
    const auto size =
        static_cast<std::int32_t>(std::min<std::size_t>(pool.size(), std::numeric_limits<std::int32_t>::max()));
    const auto pick = [&] { return pool[static_cast<std::size_t>(std::clamp(random.Range(0, size), 0, size - 1))]; };
    const auto add = [&drawn](Skill skill, std::int32_t count) {
        drawn.push_back(ManagerCard{.skill = skill,
                                    .level = 0,
                                    .addCard = count,
                                    .leftCard = count,
                                    .position = manager_cards::PositionOf(skill)});
    };
    // When `same` is 0 the chest starts empty, and the first single draw below adds the first
    // entry.
    if (same > 0) add(pick(), same);
    for (std::int32_t i = same; i < total; ++i) {
        // A tenth skill is drawn again until one already in the chest comes up, which ends: every
        // skill in the chest is in the pool.
        while (true) {
            const Skill skill = pick();
            const auto it = std::find_if(drawn.begin(), drawn.end(),
                                         [skill](const ManagerCard& card) { return card.skill == skill; });
            if (it != drawn.end()) {
                ++it->addCard;
                ++it->leftCard;
                break;
            }
            // One entry fills one slot of the show, so new skills are taken only while a slot is
            // free.
            if (drawn.size() < kSlotCount) {
                add(skill, 1);
                break;
            }
        }
    }
    return drawn;
}

void ManagerChest::RandomCard(std::int32_t total, std::int32_t same) {
    if (!services) return;
    managerCards = Draw(services->setting.superManagerConfig.managerChest.skills, total, same, services->random);
}

// ---- Giving the cards and the show --------------------------------------------------------------

void ManagerChest::Apply() {
    if (!services) return;
    // The roster gets the cards before FillSlots runs, because the slots show the player's level
    // and copies after the chest.
    for (const ManagerCard& card : managerCards)
        services->addManagerCard(card);
    // Paid, drawn and given: stored in one write before anything is shown.
    services->storeNow();
    FillSlots();

    GraphicGame& graphic = services->graphic;
    // Remembers where closing should lead. An open shop is hidden and noted, the offer is noted as
    // such, and a chest applied while a show is already up keeps the earlier origin.
    if (graphic.IsShown(Dialog::Shop)) {
        graphic.ShowPopup(false, Dialog::Shop);
        origin = Origin::Shop;
    } else if (screen == Screen::Offer) {
        origin = Origin::Offer;
    } else if (screen == Screen::Closed) {
        origin = Origin::None;
    }
    // Ends a show still running, so that two sequences never drive the same fields.
    StopShow();
    screen = Screen::Show;
    graphic.ShowPopup(true, Dialog::Gacha);
    perspective = true;
    showStarted = services->scheduler.Time();
    phase = Phase::Waiting;
    show = services->scheduler.Start(Show());
}

void ManagerChest::FillSlots() {
    const Setting& setting = services->setting;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        Slot& slot = properties[i];
        slot.dealt = false;
        slot.shown = i < managerCards.size();
        // An unused slot keeps its old texts; `shown` is what marks it as not to be read.
        if (!slot.shown) continue;
        const ManagerCard& drawn = managerCards[i];
        // The player's card after the chest; the drawn one if the roster would not take it.
        const ManagerCard* owned = manager_cards::Find(services->cards, drawn.skill);
        const ManagerCard& card = owned ? *owned : drawn;
        slot.skill = drawn.skill;
        slot.cardCount.text = fmt::format("{}{}", Constant::plus, drawn.addCard);
        slot.cardLevel.text = fmt::format("{}{}", Constant::levelSpace, card.level);
        const manager_cards::Progress progress = manager_cards::ProgressOf(setting, card);
        // Copies were spent on a level this chest reached.
        slot.levelUp = !progress.max && card.leftCard < card.addCard;
        slot.cardProcess.text = progress.text;
        // At the top level, or where no copies are needed, the bar is full; this also keeps the
        // division below from a zero divisor.
        if (progress.max || progress.needed <= 0) {
            slot.barWidth = kBarWidth;
        } else {
            const float share = static_cast<float>(card.leftCard) / static_cast<float>(progress.needed) * kBarWidth;
            // 3 of 12 copies fill a quarter of the bar. A small share is raised to kMinBarWidth so
            // that it can be seen, no copies leave the bar empty, and a surplus stops at the full
            // width.
            slot.barWidth = share <= 0 ? 0 : std::clamp(share, kMinBarWidth, kBarWidth);
        }
        slot.barHeight = kBarHeight;
        slot.managerAvatar = manager_cards::Avatar(drawn.skill);
    }
}

// Runs in pieces: each co_await hands control back until the wait is over, and StopShow can end it
// in between. Four short waits put the deal 2 seconds after the start, and the deal takes 1 second
// more.
engine::Sequence ManagerChest::Show() {
    co_await engine::Wait(kShortWait);
    phase = Phase::ZoomIn;
    cameraEffect = kZoomIn;
    co_await engine::Wait(kShortWait);
    phase = Phase::Opening;
    chestTrigger = kChestActive;
    co_await engine::Wait(kShortWait);
    phase = Phase::ZoomOut;
    cameraEffect = kZoomOut;
    co_await engine::Wait(kShortWait);
    phase = Phase::Dealing;
    shineEffect.active = true;
    services->sound.Play(kCardDeal);
    openCard.active = true;
    openCardClip = kOpenCard;
    // The cards turn face up one after another in the second the deal takes.
    const auto count = static_cast<double>(std::max<std::size_t>(1, std::min(managerCards.size(), kSlotCount)));
    // Shown slots and `count` agree, so the waits share out the deal time: with 4 cards each one
    // gets 0.25 seconds.
    for (Slot& slot : properties) {
        if (!slot.shown) continue;
        slot.dealt = true;
        slot.dealtAt = services->scheduler.Time();
        co_await engine::Wait(kDealTime / count);
    }
    // With no cards the loop never waits, so the deal time is spent here and the show keeps its
    // length.
    if (managerCards.empty()) co_await engine::Wait(kDealTime);
    phase = Phase::Done;
    services->sound.Play(kCardReward);
    showCloseButtonView.active = true;
}

// Puts every show field back to rest, whether or not a show is running. It leaves `screen` and
// `origin` alone; the callers set those to fit where they go next.
void ManagerChest::StopShow() {
    show.Stop();
    phase = Phase::None;
    perspective = false;
    cameraEffect.clear();
    showCloseButtonView.active = false;
    shineEffect.active = false;
    openCard.active = false;
    openCardClip.clear();
    // A chest that has not opened keeps its empty trigger; only one that was triggered is told to
    // close.
    if (!chestTrigger.empty()) chestTrigger = kChestDeactive;
}

void ManagerChest::CloseShow() {
    if (screen != Screen::Show) return;
    // Only a chest bought on the offer returns there. The others close the popup, which brings the
    // shop back if the chest came from it.
    if (origin != Origin::Offer) {
        CloseGachaPopup();
        return;
    }
    StopShow();
    origin = Origin::None;
    ShowOffer();
}

void ManagerChest::CloseGachaPopup() {
    // Read before the state changes, so closing an already closed popup does not touch the
    // dialogs.
    const bool wasShown = screen != Screen::Closed;
    StopShow();
    screen = Screen::Closed;
    // The screen and origin are settled before any dialog call, so a nested call of this method
    // would stop at the check below and not open the shop twice.
    const Origin from = std::exchange(origin, Origin::None);
    if (!services || !wasShown) return;
    services->graphic.ShowPopup(false, Dialog::Gacha);
    if (from == Origin::Shop) services->graphic.ShowPopup(true, Dialog::Shop);
}
