/*
 * Turns shop JSON into a catalogue that has passed its rules, or throws. Loading reads the file
 * and hands the text to parsing, which converts it and validates the result before returning it.
 * The file name travels along only to label errors.
 */
#include "core/ShopCatalogueLoader.h"

#include <map>

#include <fmt/format.h>

#include "core/BalanceRules.h"
#include "engine/Json.h"

void ValidateShopCatalogue(const ShopCatalogue& catalogue, const std::string& fileName) {
    using balance::Element;
    const balance::Rules rules(fileName);
    const auto& products = catalogue.superCashProduct;
    // Checked on its own because the loop below would accept an empty list without a word.
    rules.Require(!products.empty(), "superCashProduct", "needs at least one product");
    // Each booth sells something of its own: two alike would share a name in scripts and analytics.
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < products.size(); ++i) {
        const ShopCatalogue::Product& product = products[i];
        const std::string at = Element("superCashProduct", i);
        rules.Known(at + ".productTYPE", product.productTYPE, "product kind");
        rules.Check(OREFALL_BALANCE_MEMBER(at, product, productPrice, NonNegative));
        // Only the fields the kind uses are checked, so a boost item may carry any
        // instantCashFactor.
        switch (product.productTYPE) {
        case ProductTYPE::Boost:
            // An item of no duration reads "Forever" in the inventory yet boosts nothing.
            rules.Check(OREFALL_BALANCE_MEMBER(at, product, boostDuration, Positive));
            rules.Require(
                product.boostEffective >= 2, at + ".boostEffective",
                fmt::format("must be at least 2: an x1 item leaves income as it is (is {})", product.boostEffective));
            break;
        case ProductTYPE::InstantCash:
            rules.Check(OREFALL_BALANCE_MEMBER(at, product, instantCashFactor, Positive));
            break;
        }
        // The price is not part of the key: two boosts of factor 2 and 3600 seconds both give
        // Boost2_3600, and the second is refused even at another price. On a duplicate, emplace
        // keeps the first entry, so `earlier` points at the index to report.
        const auto [earlier, fresh] = seen.emplace(ShopCatalogue::Id(product), i);
        rules.Require(fresh, at,
                      fmt::format("sells the same as superCashProduct[{}] ({})", earlier->second, earlier->first));
    }
    rules.Check({
        OREFALL_BALANCE_NUMBER(catalogue, superCashAds.bonusSuperCash, AtLeastOne),
        OREFALL_BALANCE_NUMBER(catalogue, superCashAds.videosPerWindow, AtLeastOne),
        OREFALL_BALANCE_NUMBER(catalogue, superCashAds.windowSeconds, Positive),
    });
}

ShopCatalogue ParseShopCatalogue(std::string_view text, const std::string& fileName) {
    ShopCatalogue catalogue;
    try {
        // Only reading the JSON sits inside the try: its JsonError is rethrown as BalanceError
        // with the path and rule kept, while validation below throws BalanceError by itself.
        catalogue = engine::FromJson<ShopCatalogue>(engine::ParseJson(text));
    } catch (const engine::JsonError& e) {
        throw BalanceError(fileName, e.Path(), e.Rule());
    }
    ValidateShopCatalogue(catalogue, fileName);
    return catalogue;
}

ShopCatalogue LoadShopCatalogue(const std::filesystem::path& file) {
    return ParseShopCatalogue(ReadDataFile(file), file.string());
}
