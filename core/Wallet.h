#pragma once
// A mine's two currencies while it runs: cash (64-bit floating point) and super cash (a 32-bit
// count). Every change goes through here; what must follow a change of cash (the labels, the
// buttons that depend on what the player can afford) registers as a listener and hears of every
// change, in the order the listeners were added.

#include <cstdint>
#include <functional>
#include <vector>

class Wallet {
public:
    using CashListener = std::function<void(double cash)>;
    using SuperCashListener = std::function<void(std::int32_t superCash)>;

    double Cash() const { return cash; }
    std::int32_t SuperCash() const { return superCash; }

    // Adds `value` (negative to take; callers that spend check first, or use Spend) and tells
    // every cash listener. Allocates nothing.
    void AddCash(double value);
    // Adds `value` (negative to take), stopping at the largest and smallest count instead of
    // wrapping round, and tells every super cash listener.
    void AddSuperCash(std::int32_t value);
    // Takes `price` when the cash covers it: true when it was paid, false (nothing taken, nobody
    // told) when it was not.
    bool Spend(double price);
    bool SpendSuperCash(std::int32_t price);

    // From now on the cash stays as it is: earnings and payments change nothing and nobody is
    // told (a finished daily mission keeps its mine running without counting).
    void FreezeCash() { frozen = true; }
    bool CashFrozen() const { return frozen; }
    // Listeners are kept for the wallet's life; add them while the mine is built.
    void OnCashChanged(CashListener listener) { cashListeners.push_back(std::move(listener)); }
    void OnSuperCashChanged(SuperCashListener listener) { superCashListeners.push_back(std::move(listener)); }
    // Told the amount of every positive AddCash, before the cash listeners (the record of cash
    // earned counts it).
    void OnCashEarned(CashListener listener) { earnedListeners.push_back(std::move(listener)); }

private:
    double cash = 0;
    std::int32_t superCash = 0;
    bool frozen = false;
    std::vector<CashListener> cashListeners;
    std::vector<SuperCashListener> superCashListeners;
    std::vector<CashListener> earnedListeners;
};
