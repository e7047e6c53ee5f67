#pragma once
// The balance player's choices, apart from the game so they can be weighed on small cases: which
// of the offers on screen pays back fastest, what may be bought now, and when a new mine or a
// prestige is worth it.

#include <limits>
#include <string>
#include <vector>

namespace cli::balance {

// The mine's income is the slowest of three capacities: what its managed shafts dig, what the
// elevator lifts and what the warehouse carries (0 while the station has no manager).
struct Capacities {
    double shafts = 0;
    double elevator = 0;
    double warehouse = 0;
    double Income() const;
};

enum class Kind { Shafts, Elevator, Warehouse };

// One thing the player could buy: a level, a manager, a shaft (with the barrier before it when
// one stands in the way). `capacity` is the kind's capacity once it is bought.
struct Offer {
    Kind kind = Kind::Shafts;
    double price = 0;
    double capacity = 0;
    // The part of the price that pays a barrier: kept aside once the offer is chosen.
    double barrier = 0;
    std::string what;
    // Which station and how, for the player to act on.
    int floor = 0;
    int action = 0;
    // Levels an upgrade buys.
    int levels = 1;
    // What it adds to its kind's capacity, when known apart from `capacity`: a small gain on a
    // large capacity is lost in the sum's rounding, and a cheap new shaft would look worthless.
    double gain = 0;
};

struct Choice {
    // Cheapest first; empty when nothing raises the income.
    std::vector<Offer> bundle;
    double payback = std::numeric_limits<double>::infinity();
    double price = 0;
};

// What makes one set of offers better than another: the time its price takes to come back in
// income, or only its price (a hasty player).
enum class Rank { Payback, Price };

// The best offer of each kind (by capacity gained per cash), then the set of them whose price
// over the income it adds is the smallest: raising one kind alone adds nothing while another
// kind holds the income back, so the kinds are weighed together.
Choice Choose(const Capacities& now, const std::vector<Offer>& offers, Rank rank = Rank::Payback);

// What of the chosen bundle the cash buys now, cheapest first: each offer it covers, but never
// the cash a chosen barrier and the shaft behind it need.
std::vector<Offer> Affordable(const Choice& choice, double cash);

// Progress in the mine has slowed once its best offer takes longer than this to pay back.
inline constexpr double kSlowPayback = 30 * 60;

// A new mine is opened once it can be paid and the running mine's offers have slowed.
bool UnlockPays(double price, double cash, double bestPayback);

// A prestige starts the mine over for a higher multiplier: worth it once it can be paid, it
// raises the multiplier, and the mine's offers have slowed enough that starting over at the new
// multiplier gets back further in less time than the best offer takes to pay back.
bool PrestigePays(double price, double cash, double bestPayback, double multiplierNow, double multiplierAfter);

} // namespace cli::balance
