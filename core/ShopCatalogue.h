#pragma once
// What the super cash shop sells and what its free super cash booth gives: scene data the shop
// is stocked with when the main mine starts.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Json.h"

struct ShopCatalogue {
    // One booth of the shop, in the order the shop shows them.
    struct Product {
        ProductTYPE productTYPE = ProductTYPE::Boost;
        // Super cash.
        std::int32_t productPrice = 0;
        // Boost: the item's seconds and income factor.
        std::int32_t boostDuration = 0;
        std::int32_t boostEffective = 0;
        // InstantCash: how many times the mine's instant cash amount it pays.
        float instantCashFactor = 0;
    };
    // The free super cash booth: the first press on a calendar date pays, then each rewarded
    // video pays the same, `videosPerWindow` of them before a wait of `windowSeconds`.
    struct SuperCashAds {
        std::int32_t bonusSuperCash = 0;
        std::int32_t videosPerWindow = 0;
        std::int32_t windowSeconds = 0;
    };

    std::vector<Product> superCashProduct;
    SuperCashAds superCashAds;

    // The product's name in analytics and scripts: "Boost" + factor + "_" + seconds for a boost
    // item (Boost2_3600), "x" + factor + "IdleCashIn12h" for instant cash (x4IdleCashIn12h).
    static std::string Id(const Product& product);
};

OREFALL_JSON_RECORD(ShopCatalogue::Product, productTYPE, productPrice, boostDuration, boostEffective, instantCashFactor)
OREFALL_JSON_RECORD(ShopCatalogue::SuperCashAds, bonusSuperCash, videosPerWindow, windowSeconds)
OREFALL_JSON_RECORD(ShopCatalogue, superCashProduct, superCashAds)
