/*
 * Shows the daily gifts and the piglet as JSON and carries out scripted steps on them. The two
 * Json functions only read. The two Step functions press the features' own buttons, after checking
 * that the button or popup is on screen, and return an empty string on success or a sentence
 * saying why the step cannot be done. A script therefore opens the calendar or taps the piglet
 * first and chooses afterwards.
 */
#include "cli/GiftState.h"

#include <fmt/format.h>

#include "core/Enums.h"
#include "features/DailyGifts.h"
#include "features/PigletGift.h"

namespace cli {

using engine::Json;

namespace {

// Only the fields that belong to the gift's kind are written, so a reader must look at `kind`
// before expecting one.
Json GiftJson(const DailyGifts::Gifts& gift) {
    Json json{{"kind", std::string(enums::Name(gift.itemTYPE))}};
    switch (gift.itemTYPE) {
    case ItemTYPE::InstantCash: json["instantCashFactor"] = gift.instantCashFactor; break;
    case ItemTYPE::SuperCash: json["superCash"] = gift.superCash; break;
    case ItemTYPE::BoostIncome:
        json["count"] = gift.count;
        json["boostDuration"] = gift.boostDuration;
        json["boostEffective"] = gift.boostEffective;
        break;
    // This kind has no values to add; the case is spelled out so that the switch names it.
    case ItemTYPE::BoostIdleCash: break;
    }
    return json;
}

const char* PhaseName(PigletGift::Phase phase) {
    switch (phase) {
    case PigletGift::Phase::Off: return "off";
    case PigletGift::Phase::Waiting: return "waiting";
    case PigletGift::Phase::Flying: return "flying";
    case PigletGift::Phase::Returning: return "returning";
    case PigletGift::Phase::Cooldown: return "cooldown";
    }
    // Reached only by a value outside the enumeration.
    return "off";
}

} // namespace

Json DailyGiftJson(const DailyGifts& gifts) {
    Json days = Json::array();
    // Bounded by both the calendar and the day count, because the calendar entry and the day's
    // cell are read with the same index.
    for (std::size_t i = 0; i < gifts.Calendar().size() && i < DailyGifts::kDayCount; ++i) {
        const DailyGifts::DayCell& cell = gifts.daysItem[i];
        Json list = Json::array();
        const auto& calendar = gifts.Calendar()[i].gifts;
        for (std::size_t g = 0; g < calendar.size(); ++g) {
            Json gift = GiftJson(calendar[g]);
            // A cell may hold fewer labels than the day has gifts; those gifts then go without the
            // field.
            if (g < cell.labels.size()) gift["label"] = cell.labels[g].text;
            list.push_back(std::move(gift));
        }
        days.push_back(Json{{"day", i + 1}, {"collected", cell.collectedMark.active}, {"gifts", std::move(list)}});
    }
    // Empty while there is no server time to show, which is printed as null.
    const auto server = gifts.ServerNow();
    return Json{{"dailyGift", gifts.DailyGift},
                {"lastGift", gifts.LastGift.ToText()},
                {"collectable", gifts.Collectable()},
                {"button", Json{{"shown", gifts.dailyButton.active}, {"looping", gifts.AnimationLoops()}}},
                {"dateCheck", Json{{"waiting", gifts.IsCheckingDate()},
                                   {"server", server ? Json(server->ToText()) : Json(nullptr)}}},
                {"open", gifts.IsOpen()},
                {"currentDay", gifts.CurrentDay()},
                {"collectButton", Json{{"interactable", gifts.collectButton.IsInteractable()}}},
                {"days", std::move(days)}};
}

// The popup is null at first and replaced below only while the piglet is on focus, so the key is
// there in both cases. Its own `shown` is separate, as focus and a visible popup are asked for
// separately.
Json PigletJson(const PigletGift& piglet) {
    Json json{{"phase", PhaseName(piglet.CurrentPhase())},
              {"shown", piglet.piglet.active},
              {"position", Json{{"x", piglet.Position().x}, {"y", piglet.Position().y}}},
              {"facingRight", piglet.FacingRight()},
              {"timing", piglet.Timing()},
              {"collect", piglet.Collect()},
              {"tappable", piglet.pigletButton.IsInteractable()},
              {"cooldownLeft", piglet.CooldownLeft()},
              {"reduceTime", piglet.ReduceTime()},
              {"pigAdsCount", piglet.PigAdsCount()},
              {"popup", nullptr}};
    if (piglet.OnFocus()) {
        const bool cash = piglet.CurrentOffer() == PigletGift::Offer::Cash;
        json["popup"] = Json{{"offer", cash ? "cash" : "superCash"},
                             {"shown", piglet.PopupShown()},
                             {"idleCash", piglet.IdleCash()},
                             {"superCash", piglet.Values().superCashAdsValue}};
    }
    return json;
}

// "openGifts" needs a closed calendar and a visible daily button; the other actions need an open
// calendar.
std::string DailyGiftStep(const std::string& action, DailyGifts& gifts) {
    if (action == "openGifts") {
        if (gifts.IsOpen()) return "the gift calendar is open already";
        if (!gifts.dailyButton.active)
            return "the daily gift button is not shown: it waits for the time server's answer (\"serverTime\", then "
                   "advance, or a pause and resume)";
        gifts.openButton.Click(false);
        return {};
    }
    if (!gifts.IsOpen()) return R"(the gift calendar is not open; {"do": "openGifts"} opens it)";
    // An inert collect button takes the press and does nothing, as on screen.
    if (action == "collectGift") {
        gifts.collectButton.Click(false);
    } else {
        // Every action other than "openGifts" and "collectGift" ends here, so the caller must have
        // checked the name.
        gifts.closeButton.Click(false);
    }
    return {};
}

// `choice` matters only when the action is not "tapPiglet"; such an action is taken as an answer
// to the popup.
std::string PigletStep(const std::string& action, const std::string& choice, PigletGift& piglet) {
    if (action == "tapPiglet") {
        // Tested before visibility so that the answer names the missing shaft and not a cooldown.
        if (piglet.CurrentPhase() == PigletGift::Phase::Off)
            return "the piglet is not switched on yet: it comes once the mine has its third shaft";
        if (!piglet.piglet.active)
            return fmt::format("the piglet is not in the air (it is {}; a cooldown has {}s left)",
                               PhaseName(piglet.CurrentPhase()), piglet.CooldownLeft());
        // A piglet whose gift is taken or declined takes the tap and does nothing.
        piglet.ClickOnPiglet();
        return {};
    }
    if (!piglet.PopupShown()) return R"(the piglet's popup is not open; {"do": "tapPiglet"} opens it)";
    // The offer decides which buttons make sense: cash can be taken free or for a video, super
    // cash only by its own button, while cancel and close fit both.
    const bool cash = piglet.CurrentOffer() == PigletGift::Offer::Cash;
    if (choice == "free" || choice == "video") {
        if (!cash) return "the piglet offers super cash; its choices are superCash, cancel and close";
        choice == "free" ? piglet.freeButton.Click(false) : piglet.adsButton.Click(false);
    } else if (choice == "superCash") {
        if (cash) return "the piglet offers cash; its choices are free, video, cancel and close";
        piglet.superCashButton.Click(false);
    } else if (choice == "cancel") {
        piglet.cancelButton.Click(false);
    } else if (choice == "close") {
        piglet.closeButton.Click(false);
    } else {
        // An unknown choice is quoted back and no button is pressed.
        return fmt::format(R"("choice" must be free, video, superCash, cancel or close, not "{}")", choice);
    }
    return {};
}

} // namespace cli
