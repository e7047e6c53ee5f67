/*
 * Builds a product's name from its kind and the numbers that set it apart, leaving out the price;
 * a kind without a case becomes "Product" plus its number.
 */
#include "core/ShopCatalogue.h"

#include <fmt/format.h>

std::string ShopCatalogue::Id(const Product& product) {
    switch (product.productTYPE) {
    case ProductTYPE::Boost: return fmt::format("Boost{}_{}", product.boostEffective, product.boostDuration);
    case ProductTYPE::InstantCash: return fmt::format("x{}IdleCashIn12h", product.instantCashFactor);
    }
    return fmt::format("Product{}", static_cast<std::int32_t>(product.productTYPE));
}
