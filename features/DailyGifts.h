#pragma once
// The seven-day gift calendar of the main mine: one gift a calendar date by the time server's
// date, the seventh day holding several, then the cycle starts again at day 1.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/SavedPiece.h"
#include "engine/DateTime.h"
#include "engine/SceneObjects.h"
#include "engine/ServerTimeCheck.h"
#include "ui/GUIButton.h"

namespace engine {
class KeyValueStore;
class Scheduler;
class TextRequest;
} // namespace engine

class GraphicGame;
class Inventory;
class Notify;
class Sound;
class Wallet;

// Holds how far the cycle has come (`DailyGift`, saved) and when the last gift was taken
// (`LastGift`, saved), asks the time server whether today's gift may be taken, fills the calendar
// popup and grants the gifts. Without an answer from the server nothing can be collected and the
// main screen's button stays hidden; the next return from the background asks again.
class DailyGifts final : public SavedPiece {
public:
    static constexpr std::size_t kDayCount = 7;

    // One gift of the calendar.
    struct Gifts {
        ItemTYPE itemTYPE = ItemTYPE::InstantCash;
        // BoostIncome: how many items, of how many seconds and what factor.
        std::int32_t count = 0;
        // SuperCash.
        std::int32_t superCash = 0;
        std::int32_t boostDuration = 0;
        std::int32_t boostEffective = 0;
        // InstantCash: how many times the mine's instant cash amount.
        std::int32_t instantCashFactor = 0;
    };
    // One day: days 1 to 6 give their one gift, day 7 gives all of its gifts.
    struct Days {
        std::vector<Gifts> gifts;
    };

    // One cell of the calendar: a label per gift (the number inside its picture) and the mark of
    // a day already collected.
    struct DayCell {
        std::vector<engine::Label> labels;
        engine::Transform collectedMark{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    };

    // What became of a press on the collect button.
    enum class CollectOutcome {
        Collected,
        // Today's gift is taken, or no date check has had an answer.
        NothingToCollect,
        // The calendar is not stocked or not bound.
        Closed,
    };

    // What the calendar reaches in its scene; everything outlives it.
    struct Services {
        engine::Scheduler& scheduler;
        engine::KeyValueStore& store;
        Wallet& wallet;
        Inventory& inventory;
        GraphicGame& graphic;
        Notify& notify;
        Sound& sound;
        // The mine's instant cash amount now.
        std::function<double()> instantCash;
        // Pays cash as flying coins (or at once when the scene has none).
        std::function<void(double cash)> collectCash;
        // Writes the game to the store at once.
        std::function<void()> storeGame;
        // Asks for the rating popup (the calendar's close on days 3 and 7 offers it).
        std::function<void()> showRating = {};
        // Whether the game has been rated already.
        std::function<bool()> rated = {};
        // The date check asks the time server through it; without one (or an address) no date
        // is ever known and nothing can be collected.
        engine::TextRequest* request = nullptr;
        std::string timeServer = {};
    };

    DailyGifts();
    // The buttons' handlers and the date check's answer point at this calendar.
    DailyGifts(const DailyGifts&) = delete;
    DailyGifts& operator=(const DailyGifts&) = delete;

    // Done once by the scene, before the mine starts.
    void Bind(Services bound);
    // The calendar's seven days. Until stocked the calendar gives nothing.
    void Stock(const std::vector<Days>& calendar);
    const std::vector<Days>& Calendar() const { return days; }

    // Gifts of the current cycle already collected (0..7), also the index of the next day.
    std::int32_t DailyGift = 0;
    // When the last gift was collected; the earliest date in a game that never collected one.
    engine::DateTime LastGift = engine::DateTime::MinValue();

    // When the main mine starts and on every return from the background: the date check.
    void Initialize();
    // The last step of the tutorial shows the main screen's button.
    void ActiveDailyButton();
    // The main screen's button: fills the calendar and opens it.
    void DailyGiftDisplay();
    // The collect button: grants today's gift and stores the game.
    CollectOutcome CollectGift();
    // The close button; also the screen's closer of its popup.
    void CloseDailyGiftPopup();

    bool IsOpen() const;
    // A gift can be collected now.
    bool Collectable() const { return collected; }
    bool IsCheckingDate() const { return dateCheck.Waiting(); }
    // The time server's local time as last answered, moved on by the game's time since; nothing
    // until a date check has had an answer.
    std::optional<engine::DateTime> ServerNow() const;
    // The cell the frame marks: the day to collect while a gift waits, else the last one taken.
    std::size_t CurrentDay() const { return currentDay; }
    // The main screen button's animation loops while a gift waits, and plays once otherwise.
    bool AnimationLoops() const { return animationLoops; }
    // How often the mine asked for a date check.
    std::int32_t Initializations() const { return initializations; }

    // The calendar is the game's, shared by every mine. A save without a last gift date gets the
    // earliest date; one that cannot be read starts the calendar over. Initializes.
    void Load(Database::Data& data) override;
    void Save(Database::Data& data) const override;

    // Scene pieces the window draws.
    std::array<DayCell, kDayCount> daysItem;
    // The main screen's button that opens the calendar: hidden until a date check has an answer.
    engine::Transform dailyButton{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    GUIButton openButton;
    GUIButton collectButton;
    GUIButton closeButton;

private:
    void DateChecked(const engine::DateTime& local);
    void PlaceFrame();
    void Grant(const Gifts& gift);
    std::string LabelOf(const Gifts& gift) const;

    std::optional<Services> services;
    std::vector<Days> days;
    bool stocked = false;
    bool collected = false;
    bool animationLoops = false;
    // The rating popup was offered by the calendar in this run.
    bool showRating = false;
    std::size_t currentDay = 0;
    std::optional<engine::DateTime> current;
    // The game time at which `current` was answered.
    double answeredAt = 0;
    std::int32_t initializations = 0;
    // Last: the check calls off a question still on its way before the rest of the calendar goes.
    engine::ServerTimeCheck dateCheck{"the daily gifts' date check",
                                      [this](const engine::DateTime& local) { DateChecked(local); }};
};
