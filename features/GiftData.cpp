/*
 * Turns the gifts JSON into calendar days and piglet values that have passed their rules. The file
 * loader and the built-in data both go through ParseGiftData, which parses first and validates
 * second, so a caller gets a GiftData only when both steps succeeded. Text that does not fit the
 * records and values that break a rule both end in a BalanceError carrying the file's name.
 */
#include "features/GiftData.h"

#include <fmt/format.h>

#include "ShippedGifts.h"
#include "core/BalanceRules.h"
#include "core/MineLayout.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"

OREFALL_JSON_RECORD(DailyGifts::Gifts, itemTYPE, count, superCash, boostDuration, boostEffective, instantCashFactor)
OREFALL_JSON_RECORD(DailyGifts::Days, gifts)
OREFALL_JSON_RECORD(PigletGift::Configuration, delayTime, flyingTime, flyingSpeed, returnSpeed, cooldownTime,
                    superCashAdsRatio, superCashAdsValue, minCashBonus, freeGiftValueTime, adsGiftValueTime,
                    screenWidth, screenHeight, resting)
OREFALL_JSON_RECORD(GiftData, days, piglet)

namespace {

// Checks just the fields the gift's own kind uses; the others may hold anything. The path in `at`
// is put before each field name, so an error points to the exact gift.
void ValidateGift(const balance::Rules& rules, const DailyGifts::Gifts& gift, const std::string& at) {
    rules.Known(at + ".itemTYPE", gift.itemTYPE, "gift kind");
    switch (gift.itemTYPE) {
    case ItemTYPE::InstantCash: rules.Check(OREFALL_BALANCE_MEMBER(at, gift, instantCashFactor, AtLeastOne)); break;
    case ItemTYPE::SuperCash: rules.Check(OREFALL_BALANCE_MEMBER(at, gift, superCash, AtLeastOne)); break;
    // An inventory slot labels a duration of zero or less as lasting forever, so a calendar boost
    // has to name a positive one.
    case ItemTYPE::BoostIncome:
        rules.Check({OREFALL_BALANCE_MEMBER(at, gift, count, AtLeastOne),
                     OREFALL_BALANCE_MEMBER(at, gift, boostDuration, Positive)});
        // An x1 item leaves income as it is.
        rules.Require(gift.boostEffective >= 2, at + ".boostEffective",
                      fmt::format("must be at least 2 (is {})", gift.boostEffective));
        break;
    case ItemTYPE::BoostIdleCash:
        // It would show no number and grant nothing: a day that gives nothing.
        rules.Require(false, at + ".itemTYPE", "2 (BoostIdleCash) grants nothing; a calendar gift must give something");
        break;
    }
}

} // namespace

void ValidateGiftData(const GiftData& data, const std::string& fileName) {
    const balance::Rules rules(fileName);
    // Checked before the loop, which takes the entry at kDayCount - 1 for the last day.
    rules.Require(data.days.size() == DailyGifts::kDayCount, "days",
                  fmt::format("needs exactly 7 days (has {})", data.days.size()));
    for (std::size_t i = 0; i < data.days.size(); ++i) {
        const auto& gifts = data.days[i].gifts;
        const std::string at = balance::Element("days", i) + ".gifts";
        // The index counts from 0 and the day in the message from 1: i = 6 is day 7, the one day
        // that may hold several gifts.
        const bool last = i + 1 == DailyGifts::kDayCount;
        rules.Require(!gifts.empty(), at, "needs a gift");
        // Days 1 to 6 give one gift; a second would be shown nowhere and never given.
        rules.Require(last || gifts.size() == 1, at,
                      fmt::format("days 1 to 6 give one gift (day {} has {})", i + 1, gifts.size()));
        for (std::size_t g = 0; g < gifts.size(); ++g)
            ValidateGift(rules, gifts[g], balance::Element(at, g));
    }
    // Single ranges come first, then the rule between two fields. A freeGiftValueTime of 10 needs
    // an adsGiftValueTime of 50; the product is taken in 64 bits, so a very large value cannot
    // overflow before it is compared.
    const PigletGift::Configuration& piglet = data.piglet;
    rules.Check({
        OREFALL_BALANCE_NUMBER(piglet, delayTime, NonNegative),
        OREFALL_BALANCE_NUMBER(piglet, flyingTime, Positive),
        OREFALL_BALANCE_NUMBER(piglet, flyingSpeed, Positive),
        OREFALL_BALANCE_NUMBER(piglet, returnSpeed, Positive),
        OREFALL_BALANCE_NUMBER(piglet, cooldownTime, NonNegative),
        OREFALL_BALANCE_NUMBER(piglet, superCashAdsRatio, Percent),
        OREFALL_BALANCE_NUMBER(piglet, superCashAdsValue, AtLeastOne),
        OREFALL_BALANCE_NUMBER(piglet, minCashBonus, Positive),
        OREFALL_BALANCE_NUMBER(piglet, freeGiftValueTime, AtLeastOne),
        OREFALL_BALANCE_NUMBER(piglet, screenWidth, Positive),
        OREFALL_BALANCE_NUMBER(piglet, screenHeight, Positive),
    });
    // The popup's video label reads five times the free amount: the video must pay that.
    rules.Require(static_cast<std::int64_t>(piglet.adsGiftValueTime) ==
                      static_cast<std::int64_t>(piglet.freeGiftValueTime) * PigletGift::kVideoLabelFactor,
                  "piglet.adsGiftValueTime",
                  fmt::format("must be 5 times freeGiftValueTime ({}), the amount the popup shows (is {})",
                              static_cast<std::int64_t>(piglet.freeGiftValueTime) * PigletGift::kVideoLabelFactor,
                              piglet.adsGiftValueTime));
    rules.Require(!piglet.resting.empty(), "piglet.resting", "needs a resting spot");
}

GiftData ParseGiftData(std::string_view text, const std::string& fileName) {
    GiftData data;
    try {
        data = engine::FromJson<GiftData>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        // The JSON error brings the field's path and the broken rule; the file's name is added
        // here.
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    ValidateGiftData(data, fileName);
    return data;
}

GiftData LoadGiftData(const std::filesystem::path& file) { return ParseGiftData(ReadDataFile(file), file.string()); }

const GiftData& ShippedGiftData() {
    // Parsed on the first call and kept for the rest of the program, so the reference stays valid.
    // If parsing throws, the next call tries again.
    static const GiftData data = ParseGiftData(kShippedGifts, "scenes/gifts.json (built in)");
    return data;
}
