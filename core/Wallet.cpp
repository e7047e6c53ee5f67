#include "core/Wallet.h"

#include <algorithm>
#include <limits>

void Wallet::AddCash(double value) {
    if (frozen) return;
    cash += value;
    if (value > 0)
        for (const auto& listener : earnedListeners)
            listener(value);
    for (const auto& listener : cashListeners)
        listener(cash);
}

void Wallet::AddSuperCash(std::int32_t value) {
    // Widened, so a huge grant stops at the largest count instead of wrapping round.
    const std::int64_t sum = static_cast<std::int64_t>(superCash) + value;
    superCash = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
    for (const auto& listener : superCashListeners)
        listener(superCash);
}

bool Wallet::Spend(double price) {
    // A price below 0 would be a gift, and NaN no price at all: neither is paid.
    if (!(price >= 0 && price <= cash)) return false;
    AddCash(-price);
    return true;
}

bool Wallet::SpendSuperCash(std::int32_t price) {
    if (price < 0 || price > superCash) return false;
    AddSuperCash(-price);
    return true;
}
