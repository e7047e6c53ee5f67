#pragma once
// The income multipliers of the running mine: the rewarded-video boost, the item boosts and the
// permanent multiplier, combined into the one factor the warehouse pays with.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Database.h"
#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "ui/GUIButton.h"

class GraphicGame;
class Notify;
class Sound;

// Combines the three boost sources into the mine's income multiplier, counts the timed ones down
// once a second and keeps what the boost button, the border and the boost popup show.
class Boost {
public:
    // The icon of a running item boost of one strength and full duration.
    struct BoostSprite {
        std::string icon;
        std::int32_t maintant = 0;
        std::int32_t effective = 0;
    };

    // One icon place of the popup's row of running item boosts.
    struct IconSlot {
        std::string icon;
        bool active = false;
    };

    // What the boost reaches in its scene. Everything belongs to the scene and outlives the boost.
    struct Services {
        engine::Scheduler& scheduler;
        Sound& sound;
        Notify& notify;
        GraphicGame& graphic;
        // The skill tower's percentages; read at every Initialize.
        const SkillBuilderProperties& skills;
        // A rewarded video: the first callback when it was watched, the second when it was not.
        std::function<void(std::function<void()> onRewarded, std::function<void()> onFailed)> showReward;
        // The mine's idle income is shown again after every change of the multiplier.
        std::function<void()> updateIdleCash;
        // Analytics hears the position of every rewarded video that paid.
        std::function<void(std::string_view position)> adsRevenue;
    };

    // Full widths of the video offer's bars, and the least they are drawn at so even an empty
    // bar shows its rounded end.
    static constexpr float kBarWidth = 380;
    static constexpr float kMinBarWidth = 25;

    // The boost of the running main mine, or nullptr.
    static Boost* instance;

    Boost();
    ~Boost();
    // The timer and the buttons' handlers point at this boost.
    Boost(const Boost&) = delete;
    Boost& operator=(const Boost&) = delete;

    // Done once by the controller; until then nothing is counted down, shown in a popup or asked
    // of a video, though the multiplier is still worked out.
    void Bind(Services bound);

    // Sets the video boost from the balance (seconds per video, its ceiling, its factor) with
    // the skill tower's percentages added, then recalculates.
    void Initialize(std::int32_t bonusTime, std::int32_t maxDuration, std::int32_t effective);
    // Takes the running mine's saved boosts with `away` seconds charged and the game's permanent
    // multipliers, then initializes from the balance.
    void Load(const Database::Data& data, std::int32_t away, std::int32_t bonusTime, std::int32_t maxDuration,
              std::int32_t effective);
    // The permanent multipliers are the game's; the timed boosts go with the running mine.
    void Save(Database::Data& data) const;
    // Recomputes the multiplier, the time to the next end, every display, and starts the timer
    // when something timed runs.
    void BoostCalculate();
    // An item from the inventory: extends the running boost of the same strength, or runs beside
    // the others. A strength of 0 or less is refused.
    void AddItemBoost(const ItemBoost& boost);
    // The popup's video button: a watched video adds its time, up to the ceiling.
    void AddAdsBoost();
    void OpenBoostPopup();
    void CloseBoostPopup();

    // The combined income multiplier; 1 when nothing runs.
    float BoostEffective() const { return totalBoostEffective; }
    std::int32_t AdsBoostRemaining() const { return adsBoostRemaining; }
    void SetAdsBoostRemaining(std::int32_t seconds) { adsBoostRemaining = seconds; }
    std::vector<std::shared_ptr<ItemBoost>>& ItemBoosts() { return itemBoost; }
    const std::vector<std::shared_ptr<ItemBoost>>& ItemBoosts() const { return itemBoost; }
    std::int32_t ForeverBoost() const { return foreverBoost; }
    void SetForeverBoost(std::int32_t value);
    std::int32_t IdleCashBoost() const { return idleCashBoost; }
    void SetIdleCashBoost(std::int32_t value);
    bool IsBoosting() const { return boosting; }

    // The icon of a running item boost of that strength and full duration; empty when the table
    // has none.
    std::string IconOf(std::int32_t effective, std::int32_t maintant) const;
    // One icon for every strength and full duration the game's boost items come in.
    static std::vector<BoostSprite> DefaultBoostSprites();

    // Where analytics hears a paid boost video come from; each mine names its own.
    std::string adsPosition = "BoostIncome";
    // Permanent income multiplier; 0 (as an old save reads) counts as 1.
    std::int32_t foreverBoost = 1;
    // Permanent multiplier of offline income: only shown here, the controller applies it.
    std::int32_t idleCashBoost = 1;
    std::int32_t adsBoostBonusTime = 0;
    std::int32_t adsBoostRemaining = 0;
    std::int32_t adsBoostMaxDuration = 0;
    // 1 until the balance is applied, so a video boost loaded before that never zeroes income.
    float adsBoostEffective = 1;
    // Seconds until the next timed boost ends.
    std::int32_t totalBoostRemaining = 0;
    float totalBoostEffective = 1;
    // Shared with the controller, which saves them with the mine.
    std::vector<std::shared_ptr<ItemBoost>> itemBoost;
    std::vector<BoostSprite> boostSprite;

    // What the front-end draws. The frame round the screen while the multiplier is above 1.
    engine::Transform boostBorder{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    engine::Label boostTotalLabel;
    engine::Label inventoryBoostEffective;
    // The video boost's time left, "BOOST" when none runs.
    engine::Label boostRemaining;
    engine::Label idleCashBoostLabel{.text = {}, .active = false};
    // The video offer: the time the next video adds and the factor it runs at.
    engine::Label boostTimeBonus;
    engine::Label boostEffectiveBonus;
    // The state after one more video (inner) and now (outer).
    engine::Image fillBarInner{.fillAmount = 1, .width = kMinBarWidth, .height = 1, .active = true};
    engine::Image fillBarOuter{.fillAmount = 1, .width = kMinBarWidth, .height = 1, .active = true};
    // Shown while something boosts income, and while nothing does.
    engine::Transform boostEnabledPanel{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    engine::Transform boostDisablePanel;
    // Time to the next end of a timed boost, or "Forever" for the permanent multiplier alone.
    engine::Label inventoryBoostRemaining;
    // One per running item boost, in the list's order; the rest are hidden.
    std::vector<IconSlot> boostItemIcon;
    // The HUD's boost button opens the popup; the popup's buttons close it and watch a video.
    GUIButton boostButton;
    GUIButton closeButton;
    GUIButton videoButton;

private:
    engine::Sequence Boosting();
    void VideoOfferDisplay();
    void Refused();

    std::optional<Services> services;
    engine::SequenceHandle timer;
    bool boosting = false;
};
