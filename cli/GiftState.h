#pragma once
// The daily gift calendar and the flying piglet as `orefall simulate` prints them, and the script
// steps that press their buttons.

#include <string>

#include "engine/Json.h"

class DailyGifts;
class PigletGift;

namespace cli {

// The calendar: its progress, whether a gift waits, the button, the date check, the frame's cell
// and, per day, its gifts with their labels and collected marks.
engine::Json DailyGiftJson(const DailyGifts& gifts);
// The piglet: its phase, where it is and what it offers.
engine::Json PigletJson(const PigletGift& piglet);

// The calendar's steps: "openGifts", "collectGift", "closeGifts". Returns a complaint, or empty.
std::string DailyGiftStep(const std::string& action, DailyGifts& gifts);
// "tapPiglet", and "piglet" with `choice` free, video, superCash, cancel or close. Returns a
// complaint, or empty.
std::string PigletStep(const std::string& action, const std::string& choice, PigletGift& piglet);

} // namespace cli
