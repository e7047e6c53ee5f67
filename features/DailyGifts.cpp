#include "features/DailyGifts.h"

#include <fmt/format.h>

#include "engine/Log.h"

void DailyGifts::Initialize() { ++initializations; }

void DailyGifts::Load(Database::Data& data) {
    DailyGift = data.dailyGifts;
    if (data.lastGift.empty()) data.lastGift = engine::DateTime::MinValue().ToText();
    if (auto parsed = engine::DateTime::Parse(data.lastGift)) {
        LastGift = *parsed;
    } else {
        engine::Log(
            engine::LogLevel::Warning,
            fmt::format("the last daily gift date \"{}\" cannot be read; the calendar starts over", data.lastGift));
        LastGift = engine::DateTime::MinValue();
    }
    Initialize();
}

void DailyGifts::Save(Database::Data& data) const {
    data.dailyGifts = DailyGift;
    data.lastGift = LastGift.ToText();
}
