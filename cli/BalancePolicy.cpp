#include "cli/BalancePolicy.h"

#include <algorithm>
#include <array>

namespace cli::balance {

double Capacities::Income() const { return std::min({shafts, elevator, warehouse}); }

namespace {

double& Of(Capacities& capacities, Kind kind) {
    switch (kind) {
    case Kind::Elevator: return capacities.elevator;
    case Kind::Warehouse: return capacities.warehouse;
    case Kind::Shafts: break;
    }
    return capacities.shafts;
}

double Of(const Capacities& capacities, Kind kind) {
    Capacities copy = capacities;
    return Of(copy, kind);
}

double Gain(const Offer& offer, const Capacities& now) {
    return offer.gain > 0 ? offer.gain : offer.capacity - Of(now, offer.kind);
}

} // namespace

Choice Choose(const Capacities& now, const std::vector<Offer>& offers, Rank rank) {
    // The best offer of each kind: the most capacity for the cash (or the cheapest).
    std::array<const Offer*, 3> best{};
    for (const Offer& offer : offers) {
        const double gain = Gain(offer, now);
        if (gain <= 0 || offer.price <= 0) continue;
        const Offer*& seat = best[static_cast<std::size_t>(offer.kind)];
        const bool better = rank == Rank::Payback ? gain / offer.price > (seat ? Gain(*seat, now) / seat->price : 0)
                                                  : !seat || offer.price < seat->price;
        if (!seat || better) seat = &offer;
    }
    Choice choice;
    const double income = now.Income();
    // Every non-empty set of the three kinds' best offers.
    for (unsigned set = 1; set < 8; ++set) {
        // Each kind's headroom over the income, raised by what the set adds to it: the income
        // gains the least of them, exactly even where the capacities themselves are huge.
        std::array<double, 3> headroom{now.shafts - income, now.elevator - income, now.warehouse - income};
        double price = 0;
        std::vector<Offer> bundle;
        bool complete = true;
        for (std::size_t kind = 0; kind < 3; ++kind) {
            if ((set & (1U << kind)) == 0) continue;
            if (!best[kind]) {
                complete = false;
                break;
            }
            headroom[kind] += Gain(*best[kind], now);
            price += best[kind]->price;
            bundle.push_back(*best[kind]);
        }
        const double gain = std::min({headroom[0], headroom[1], headroom[2]});
        if (!complete || gain <= 0) continue;
        const double payback = price / gain;
        const bool better =
            rank == Rank::Payback ? payback < choice.payback : choice.bundle.empty() || price < choice.price;
        if (better) {
            choice.price = price;
            choice.payback = payback;
            choice.bundle = std::move(bundle);
        }
    }
    std::sort(choice.bundle.begin(), choice.bundle.end(),
              [](const Offer& a, const Offer& b) { return a.price < b.price; });
    return choice;
}

std::vector<Offer> Affordable(const Choice& choice, double cash) {
    // A barrier is paid once the shaft behind it can be paid too; that much is kept for it.
    double reserved = 0;
    for (const Offer& offer : choice.bundle)
        if (offer.barrier > 0) reserved += offer.price;
    std::vector<Offer> buy;
    for (const Offer& offer : choice.bundle) {
        // The barrier's own offer may use what is kept for it; nothing else may.
        const double own = offer.barrier > 0 ? offer.price : 0;
        if (cash - offer.price < reserved - own) continue;
        cash -= offer.price;
        reserved -= own;
        buy.push_back(offer);
    }
    return buy;
}

bool UnlockPays(double price, double cash, double bestPayback) {
    return price > 0 && cash >= price && bestPayback > kSlowPayback;
}

bool PrestigePays(double price, double cash, double bestPayback, double multiplierNow, double multiplierAfter) {
    if (price <= 0 || cash < price || multiplierAfter <= multiplierNow || multiplierNow <= 0) return false;
    // Starting over, the mine earns multiplierAfter / multiplierNow times as much at the same
    // levels; it pays back when what stays to be gained without it is slower than that: the best
    // offer pays back in more than kSlowPayback times the multiplier's gain.
    return bestPayback > kSlowPayback * (multiplierAfter / multiplierNow);
}

} // namespace cli::balance
