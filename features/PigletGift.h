#pragma once
// The flying piglet that brings gifts: it crosses the main screen now and then, and a tap on it
// offers cash (free, or more for a video) or, less often, super cash for a video.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/SceneObjects.h"
#include "ui/GUIButton.h"

namespace engine {
class Clock;
class KeyValueStore;
class Random;
} // namespace engine

class GraphicGame;
class Notify;
class Sound;

// Runs the piglet's cycle frame by frame: a first delay, a flight, the flight back to a resting
// spot, a cooldown while hidden, and the next flight. Its popup freezes it where it is; taking or
// declining the gift sends it home. Nothing of the cycle is saved; the super cash videos' limit
// (three in twelve hours) lives in the key-value store.
class PigletGift {
public:
    // The piglet's scene values, in the main screen's units (a portrait screen 10 wide, y up, the
    // origin at its centre).
    struct Configuration {
        float delayTime = 0;
        float flyingTime = 0;
        float flyingSpeed = 0;
        float returnSpeed = 0;
        std::int32_t cooldownTime = 0;
        // A draw of 0..100 at or below this offers super cash.
        float superCashAdsRatio = 0;
        std::int32_t superCashAdsValue = 0;
        // The least base amount of a cash gift.
        double minCashBonus = 0;
        // Multiples of the base amount (the idle cash per second) for the free and the video gift.
        std::int32_t freeGiftValueTime = 0;
        std::int32_t adsGiftValueTime = 0;
        // The flying area's size, round the screen's centre.
        float screenWidth = 0;
        float screenHeight = 0;
        // Where the piglet rests between flights, off the edges of the screen.
        std::vector<engine::Vector3> resting;
    };

    enum class Phase { Off, Waiting, Flying, Returning, Cooldown };
    // What the popup offers.
    enum class Offer { Cash, SuperCash };
    // What became of a tap on the piglet.
    enum class TapOutcome {
        Opened,
        // The gift of this flight is taken or declined, the popup is open already, or the piglet
        // is not in the air.
        Ignored,
    };

    static constexpr std::string_view pigAdsCountKey = "PigAdsCount";
    static constexpr std::string_view pigAdsTimeKey = "PigAdsTime";
    // The offer on screen (1 cash, 2 super cash) while its popup is open, so a quit or a crash
    // does not lose it: the next start flies the piglet at once with the same offer.
    static constexpr std::string_view pigOfferKey = "PigOffer";
    // Super cash videos in one window, and the window's length.
    static constexpr std::int32_t kVideosPerWindow = 3;
    static constexpr double kWindowSeconds = 43200;
    // The popup's video label is this many times the free amount; the scene data keeps the video
    // gift at that multiple, so the label tells what the video pays.
    static constexpr std::int32_t kVideoLabelFactor = 5;
    static constexpr std::string_view increasePosition = "IncreasePigGift";
    static constexpr std::string_view superCashPosition = "GetSuperCashPigGift";

    // What the piglet reaches in its scene; everything outlives it.
    struct Services {
        engine::Random& random;
        engine::KeyValueStore& store;
        const engine::Clock& clock;
        GraphicGame& graphic;
        Notify& notify;
        Sound& sound;
        // The main mine's idle cash per second now.
        std::function<double()> idleCash;
        // Pays cash as flying coins from a point of the screen.
        std::function<void(double cash, engine::Vector3 from)> collectCash;
        std::function<void(std::int32_t superCash)> addSuperCash;
        std::function<void(std::function<void()> onRewarded, std::function<void()> onFailed)> showReward;
        // Writes the game to the store at once.
        std::function<void()> storeGame;
    };

    PigletGift();
    // The buttons' handlers point at this piglet.
    PigletGift(const PigletGift&) = delete;
    PigletGift& operator=(const PigletGift&) = delete;

    // Done once by the scene; until bound the piglet never flies.
    void Bind(Services bound, const Configuration& values);
    bool Bound() const { return services.has_value(); }

    // Switches the piglet on: the first delay starts, or an offer left on screen by the last run
    // opens again at once. Once on, it stays on.
    void Initialize();
    // One frame of the cycle.
    void Update(float delta);

    // The piglet's button.
    TapOutcome ClickOnPiglet();
    // The popup's buttons.
    void CollectFreeGift();
    void CollectAdsGift();
    void WatchAdsToGetSuperCash();
    void Cancel();
    // The popup's close control: the piglet hides at once and its cooldown starts.
    void ForceClose();

    // Percent taken off the piglet's next cooldowns; 0 when no skill shortens them.
    std::int32_t ReduceTime() const { return reduceTime; }
    void SetReduceTime(std::int32_t value) { reduceTime = value; }

    Phase CurrentPhase() const { return phase; }
    bool Collect() const { return collect; }
    bool OnFocus() const { return onFocus; }
    bool FacingRight() const { return facingRight; }
    float Timing() const { return timing; }
    engine::Vector3 Position() const { return piglet.position; }
    engine::Vector3 Target() const { return target; }
    Offer CurrentOffer() const { return offer; }
    double IdleCash() const { return idleCash; }
    // Whole seconds of the running cooldown still to wait.
    std::int32_t CooldownLeft() const { return cooldownLeft; }
    // Super cash videos watched in the current window (the stored count).
    std::int32_t PigAdsCount() const;
    bool PopupShown() const;
    const Configuration& Values() const { return values; }

    // Scene pieces the window draws: the piglet (shown while it flies; its model faces the way
    // it goes) and the popup's two layouts, of which the offer's shows.
    engine::Transform piglet{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    GUIButton pigletButton;
    engine::Transform cashLayout{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    engine::Transform superCashLayour{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    GUIButton freeButton;
    GUIButton adsButton;
    GUIButton superCashButton;
    GUIButton cancelButton;
    GUIButton closeButton;

private:
    void StartFlight();
    void StartReturn();
    void StartCooldown();
    void UpdateFlight(float delta);
    void UpdateReturn(float delta);
    void UpdateCooldown(float delta);
    engine::Vector3 RestingSpot();
    engine::Vector3 FlightTarget();
    void Face(engine::Vector3 point);
    // The draw of the offer: 0..100, or 100 (cash) once the window's videos are watched.
    std::int32_t Draw();
    double BaseCash() const;
    void Take(std::int32_t factor);
    void SuperCashRewarded();
    void Refused();
    void HidePopup();
    void OpenPopup(Offer shown);
    // The offer on screen, kept in the store while its popup is open.
    void RememberOffer(std::optional<Offer> shown);

    std::optional<Services> services;
    Configuration values;
    Phase phase = Phase::Off;
    bool collect = false;
    bool onFocus = false;
    bool facingRight = false;
    float timing = 0;
    // Seconds spent waiting in the first delay, or toward the cooldown's next whole second.
    float waited = 0;
    std::int32_t cooldownLeft = 0;
    std::int32_t reduceTime = 0;
    engine::Vector3 target;
    Offer offer = Offer::Cash;
    double idleCash = 0;
};
