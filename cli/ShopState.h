#pragma once
// The super cash shop as `orefall simulate` prints it: its products with prices and buttons, the
// chests it leads to, the free booth's state and, while the shop is open, its labels.

#include <optional>
#include <string>

#include "engine/Json.h"
#include "features/Shop.h"

namespace cli {

engine::Json ShopStateJson(const Shop& shop);

// The scripts' name of a chest's booth ("smallChest", "mediumChest").
std::string ChestName(Shop::ChestKind kind);

// The booth a script names: a product by its index in the shop's list or by its name (the product's
// analytics name, such as "Boost2_3600" or "x4IdleCashIn12h"), or a chest by its name.
struct ShopBooth {
    std::optional<std::size_t> product;
    std::optional<Shop::ChestKind> chest;
};
std::optional<ShopBooth> FindShopBooth(const Shop& shop, const engine::Json& name);

} // namespace cli
