/*
 * Prints the shop's state as JSON and resolves the booth a script names. Both sides share
 * ShopCatalogue::Id, ChestName and the product index, so a name or index read from the printed
 * state can be used in a later step. Nothing here changes the shop. Label texts of products and
 * the free booth are included only while the shop is open, the rest at any time.
 */
#include "cli/ShopState.h"

#include "core/Enums.h"
#include "core/ShopCatalogue.h"

namespace cli {
namespace {

using engine::Json;

const char* BoothName(Shop::FreeBooth booth) {
    switch (booth) {
    case Shop::FreeBooth::Free: return "free";
    case Shop::FreeBooth::Video: return "video";
    case Shop::FreeBooth::Wait: return "wait";
    }
    return "";
}

// `index` addresses the catalogue and the booths alike, so both lists must be in the same order
// and long enough for it.
Json ProductJson(const Shop& shop, std::size_t index) {
    const ShopCatalogue::Product& product = shop.Catalogue().superCashProduct[index];
    const Shop::SuperCashBooth& booth = shop.superCashBooth[index];
    Json json{{"index", index},
              {"name", ShopCatalogue::Id(product)},
              {"kind", std::string(enums::Name(product.productTYPE))},
              {"price", product.productPrice}};
    // Each kind adds its own keys. For instant cash the factor comes from the catalogue, while the
    // amount is the one held by the booth.
    switch (product.productTYPE) {
    case ProductTYPE::Boost:
        json["boostDuration"] = product.boostDuration;
        json["boostEffective"] = product.boostEffective;
        break;
    case ProductTYPE::InstantCash:
        json["instantCashFactor"] = product.instantCashFactor;
        json["instantCash"] = booth.instantCash;
        break;
    }
    json["button"] = Json{{"interactable", booth.button.IsInteractable()}};
    if (shop.IsOpen()) json["labels"] = Json{{"value", booth.value.text}, {"price", booth.price.text}};
    return json;
}

} // namespace

// Any kind other than Small is named as the medium chest, so a further kind would need its own
// case here.
std::string ChestName(Shop::ChestKind kind) { return kind == Shop::ChestKind::Small ? "smallChest" : "mediumChest"; }

std::optional<ShopBooth> FindShopBooth(const Shop& shop, const Json& name) {
    const auto& products = shop.Catalogue().superCashProduct;
    // Only integers count as an index: 2 is looked up, while 2.0 is neither an integer nor a
    // string and finds nothing.
    if (name.is_number_integer()) {
        const auto index = name.get<std::int64_t>();
        // The sign is tested before the conversion to an unsigned size. With 5 products, 0 to 4
        // are accepted, and -1 or 5 give nullopt.
        if (index < 0 || static_cast<std::size_t>(index) >= products.size()) return std::nullopt;
        return ShopBooth{.product = static_cast<std::size_t>(index), .chest = std::nullopt};
    }
    if (!name.is_string()) return std::nullopt;
    const auto text = name.get<std::string>();
    // Products are searched before chests and the first match wins, so a later product with the
    // same name can be reached only by its index.
    for (std::size_t i = 0; i < products.size(); ++i)
        if (ShopCatalogue::Id(products[i]) == text) return ShopBooth{.product = i, .chest = std::nullopt};
    // A chest is found only when openChest is set, the same condition under which ShopStateJson
    // lists the chests.
    for (const auto kind : {Shop::ChestKind::Small, Shop::ChestKind::Medium})
        if (ChestName(kind) == text && shop.openChest) return ShopBooth{.product = std::nullopt, .chest = kind};
    return std::nullopt;
}

Json ShopStateJson(const Shop& shop) {
    Json products = Json::array();
    // Counts the booths, not the catalogue, so the catalogue must hold a product for every booth.
    for (std::size_t i = 0; i < shop.superCashBooth.size(); ++i)
        products.push_back(ProductJson(shop, i));
    Json chests = Json::array();
    // Without openChest, "chests" stays an empty list instead of disappearing from the result.
    if (shop.openChest) {
        for (std::size_t i = 0; i < Shop::kChestCount; ++i) {
            const Shop::ChestBooth& booth = shop.chestBooth[i];
            // The position in chestBooth is taken as the ChestKind, so the array must follow the
            // order of the enumerators.
            chests.push_back(Json{{"name", ChestName(static_cast<Shop::ChestKind>(i))},
                                  {"price", booth.price.text},
                                  {"button", Json{{"interactable", booth.button.IsInteractable()}}}});
        }
    }
    const Shop::SuperCashAds& ads = shop.superCashAds;
    Json free{{"state", BoothName(shop.Booth())},
              {"paidToday", shop.FreeTaken()},
              {"videosWatched", shop.VideosWatched()},
              {"videosLeft", shop.VideosLeft()},
              {"waitRemaining", shop.WaitRemaining()},
              {"countingDown", shop.IsCountingDown()},
              {"bonusSuperCash", shop.Catalogue().superCashAds.bonusSuperCash},
              {"button", Json{{"interactable", ads.watchAdsButton.IsInteractable()}}}};
    if (shop.IsOpen()) {
        free["labels"] =
            Json{{"superCashBonus", ads.superCashBonus.text}, {"cooldownRemaining", ads.cooldownRemaining.text}};
    }
    // Kept in a variable because it may be empty; "server" is then null.
    const auto server = shop.ServerNow();
    return Json{{"stocked", shop.Stocked()},
                {"open", shop.IsOpen()},
                {"button", Json{{"shown", shop.shopButtonView.active}, {"badge", ads.notification.active}}},
                {"products", products},
                {"chests", chests},
                {"free", free},
                {"dateCheck", Json{{"waiting", shop.IsCheckingDate()},
                                   {"server", server ? Json(server->ToText()) : Json(nullptr)}}}};
}

} // namespace cli
