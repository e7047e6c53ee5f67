/*
 * Checks that the shipped shop catalogue loads with its expected products and advert limits, and
 * that broken variants are refused by field and rule. Each broken shop is a fresh copy of the
 * shipped document with one value replaced, dumped to text and given to ParseShopCatalogue. The
 * errors are the same BalanceError that the settings loader throws.
 */
#include "core/ShopCatalogueLoader.h"

#include <string>

#include <gtest/gtest.h>

#include "core/SettingLoader.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace {

std::filesystem::path ShippedPath() { return testing_support::SourceDir() / "data" / "scenes" / "shop.json"; }

TEST(ShopCatalogueLoaderTest, TheShippedShopLoadsWithEveryProductNamedOnce) {
    const ShopCatalogue shop = LoadShopCatalogue(ShippedPath());
    // Has to be fatal, because the first product is read further down.
    ASSERT_FALSE(shop.superCashProduct.empty());
    EXPECT_EQ(shop.superCashAds.videosPerWindow, 3);
    EXPECT_EQ(shop.superCashAds.windowSeconds, 14400);
    // The id of a boost joins its factor and its duration in seconds, here 2 and 3600. Rebalancing
    // the first product therefore changes its id.
    EXPECT_EQ(ShopCatalogue::Id(shop.superCashProduct[0]), "Boost2_3600");
    // The analytics names of instant cash write the factor as the game writes numbers.
    ShopCatalogue::Product half{.productTYPE = ProductTYPE::InstantCash,
                                .productPrice = 1,
                                .boostDuration = 0,
                                .boostEffective = 0,
                                .instantCashFactor = 0.5F};
    EXPECT_EQ(ShopCatalogue::Id(half), "x0.5IdleCashIn12h");
}

// Each broken shop is refused naming the file, the field and the rule.
TEST(ShopCatalogueLoaderTest, BrokenShopsAreRefusedNamingTheFieldAndTheRule) {
    const struct {
        const char* pointer; // JSON pointer of the value to replace
        // JSON text rather than a plain value, so one column can hold numbers, a quoted string, an
        // empty list or null.
        const char* value;
        const char* field;
        const char* rule;
    } cases[] = {
        {"/superCashProduct", "[]", "superCashProduct", "needs at least one product"},
        {"/superCashProduct/0/productPrice", "-1", "superCashProduct[0].productPrice", "must not be negative"},
        {"/superCashProduct/1/productTYPE", "1", "superCashProduct[1].productTYPE", "not a valid product kind"},
        {"/superCashProduct/1/productTYPE", "7", "superCashProduct[1].productTYPE", "not a valid product kind"},
        {"/superCashProduct/0/boostDuration", "0", "superCashProduct[0].boostDuration", "greater than 0"},
        {"/superCashProduct/0/boostEffective", "1", "superCashProduct[0].boostEffective", "at least 2"},
        {"/superCashProduct/4/instantCashFactor", "0", "superCashProduct[4].instantCashFactor", "greater than 0"},
        {"/superCashProduct/1/boostDuration", "3600", "superCashProduct[1]", "sells the same as superCashProduct[0]"},
        {"/superCashProduct/0/productPrice", "2147483648", "superCashProduct[0].productPrice", "out of range"},
        {"/superCashProduct/0/productPrice", "\"free\"", "superCashProduct[0].productPrice", "expected an integer"},
        {"/superCashAds/bonusSuperCash", "0", "superCashAds.bonusSuperCash", "at least 1"},
        {"/superCashAds/videosPerWindow", "0", "superCashAds.videosPerWindow", "at least 1"},
        {"/superCashAds/windowSeconds", "0", "superCashAds.windowSeconds", "greater than 0"},
        {"/superCashAds", "null", "superCashAds.bonusSuperCash", "at least 1"},
    };
    const engine::Json shipped = engine::ParseJson(ReadDataFile(ShippedPath()));
    for (const auto& c : cases) {
        // Adds the pointer to the failures of this round, which would otherwise all name the same
        // lines.
        SCOPED_TRACE(c.pointer);
        engine::Json broken = shipped;
        // A pointer to a missing object key would add that key, so the pointers must follow the
        // layout of the shipped file. A null for superCashAds is not refused as such: its fields
        // read as 0, and bonusSuperCash is the first to break its rule.
        broken[engine::Json::json_pointer(c.pointer)] = engine::Json::parse(c.value);
        try {
            ParseShopCatalogue(broken.dump(), "shop.json");
            ADD_FAILURE() << "accepted";
        } catch (const BalanceError& e) {
            EXPECT_EQ(e.File(), "shop.json");
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_NE(e.Rule().find(c.rule), std::string::npos) << e.Rule();
        }
    }
    // A document that is not a record and a path that does not exist must also end in
    // BalanceError, so callers need to handle just one type.
    EXPECT_THROW(ParseShopCatalogue("[1, 2]", "shop.json"), BalanceError);
    EXPECT_THROW(LoadShopCatalogue(testing_support::SourceDir() / "data" / "scenes" / "nowhere.json"), BalanceError);
}

} // namespace
