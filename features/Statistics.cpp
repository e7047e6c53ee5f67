/*
 * Keeps running totals of play and a sliding window of income samples in one properties record.
 * Load copies that record out of the save and repairs it, the event methods then add to it, and
 * Save writes it back whole. Amounts pass through one filter and counts through a saturating
 * increment, so no event lowers a total except a prestige, which zeroes the cash since the last
 * one.
 */
#include "features/Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A count that only grows stops at the largest one rather than wrapping round.
void Count(std::int32_t& count) {
    if (count < std::numeric_limits<std::int32_t>::max()) ++count;
}

// Damaged or hand-edited numbers read as nothing done rather than stopping the game.
double Amount(double value) { return std::isfinite(value) && value > 0 ? value : 0; }

} // namespace

Statistics::Statistics() {
    openButton.onClicked.push_back([this] { Open(); });
    closeButton.onClicked.push_back([this] { Close(); });
}

void Statistics::Load(Database::Data& data) {
    properties = data.statistics.value_or(Properties{});
    Properties& p = properties;
    for (double* amount : {&p.cashEarned, &p.cashSincePrestige, &p.playSeconds, &p.bestIncome, &p.sinceSample})
        *amount = Amount(*amount);
    // Capped at one interval, a huge saved remainder can add only one sample of its own to the
    // next step instead of flooding the buffer.
    p.sinceSample = std::min(p.sinceSample, kSampleSeconds);
    for (std::int32_t* count : {&p.shaftsBought, &p.managersHired, &p.prestiges, &p.videosWatched})
        *count = std::max(*count, 0);
    for (double& sample : p.incomeSamples)
        sample = Amount(sample);
    // New samples are appended at the back, so cutting from the front drops the oldest and keeps
    // the newest kMaxSamples.
    if (p.incomeSamples.size() > kMaxSamples)
        p.incomeSamples.erase(p.incomeSamples.begin(),
                              p.incomeSamples.end() - static_cast<std::ptrdiff_t>(kMaxSamples));
}

void Statistics::Save(Database::Data& data) const { data.statistics = properties; }

void Statistics::Earned(double cash) {
    const double amount = Amount(cash);
    properties.cashEarned += amount;
    properties.cashSincePrestige += amount;
}

void Statistics::ShaftBought() { Count(properties.shaftsBought); }
void Statistics::ManagerHired() { Count(properties.managersHired); }
void Statistics::VideoWatched() { Count(properties.videosWatched); }

void Statistics::Prestiged() {
    Count(properties.prestiges);
    properties.cashSincePrestige = 0;
}

void Statistics::Played(double seconds, double incomePerSecond) {
    seconds = Amount(seconds);
    const double income = Amount(incomePerSecond);
    properties.playSeconds += seconds;
    properties.bestIncome = std::max(properties.bestIncome, income);
    properties.sinceSample += seconds;
    if (properties.sinceSample < kSampleSeconds) return;
    // With 800 seconds left over and a step of 1200, 2000 / 900 gives two samples and carries 200
    // seconds on. Both samples hold this step's income.
    const double due = std::floor(properties.sinceSample / kSampleSeconds);
    properties.sinceSample -= due * kSampleSeconds;
    // However long the step, a full buffer is the most it can fill.
    const auto samples = static_cast<std::size_t>(std::min(due, static_cast<double>(kMaxSamples)));
    std::vector<double>& kept = properties.incomeSamples;
    kept.insert(kept.end(), samples, income);
    if (kept.size() > kMaxSamples) kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(kMaxSamples));
}
