#pragma once
// The seven-day gift calendar of the main mine: how far the current cycle has come and when the
// last gift was collected.

#include <cstdint>

#include "core/SavedPiece.h"
#include "engine/DateTime.h"

class DailyGifts final : public SavedPiece {
public:
    // Gifts of the current cycle already collected (0..7), also the index of the next day.
    std::int32_t DailyGift = 0;
    // When the last gift was collected, by the phone's clock; the earliest date in a new game.
    engine::DateTime LastGift = engine::DateTime::MinValue();

    // Called when the main mine starts and on every return from the background: the calendar
    // asks the time server whether today's gift may be collected. The date check comes with the
    // calendar screen; until then nothing can be collected.
    void Initialize();

    // The calendar is the game's, shared by every mine. A save without a last gift date gets the
    // earliest date; one that cannot be read starts the calendar over. Initializes.
    void Load(Database::Data& data) override;
    void Save(Database::Data& data) const override;

    // How often the mine asked for a date check.
    std::int32_t Initializations() const { return initializations; }

private:
    std::int32_t initializations = 0;
};
