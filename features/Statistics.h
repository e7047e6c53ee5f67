#pragma once
// The player's record of what they have done (cash earned, time played, shafts, managers,
// prestiges, videos, the best income) and the income of the last days of play, kept in the save
// and shown on the statistics screen.

#include <cstddef>
#include <cstdint>

#include "core/Records.h"
#include "core/SavedPiece.h"
#include "ui/GUIButton.h"

// Counts as the mine is played. Its piece of the saved record survives prestiges; a save from
// before it starts it at zero. The screen's open state is not saved: the game opens on the mine.
class Statistics final : public SavedPiece {
public:
    using Properties = StatisticsProperties;

    // One income sample for every quarter hour of play, a week of play at most: the plot shows the
    // last days, and the save never grows past 672 numbers.
    static constexpr double kSampleSeconds = 15 * 60;
    static constexpr std::size_t kMaxSamples = std::size_t{7} * 24 * 4;

    Statistics();

    void Load(Database::Data& data) override;
    void Save(Database::Data& data) const override;

    // Cash the mine paid the player; nothing for zero, negative or unreadable amounts.
    void Earned(double cash);
    void ShaftBought();
    void ManagerHired();
    void VideoWatched();
    // A prestige: counted, and the cash since the last one starts over.
    void Prestiged();
    // `seconds` of play at an income of `incomePerSecond`: the time played, the best income, and a
    // sample for every quarter hour completed (at most a full buffer's worth, however long).
    void Played(double seconds, double incomePerSecond);

    const Properties& Property() const { return properties; }

    // The screen, opened from the settings.
    void Open() { shown = true; }
    void Close() { shown = false; }
    bool IsOpen() const { return shown; }
    GUIButton openButton;
    GUIButton closeButton;

private:
    Properties properties;
    bool shown = false;
};
