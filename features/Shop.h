#pragma once
// The super cash shop of the main mine: income boost items and instant cash for super cash, the
// way to the manager chests, and the free super cash booth.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ShopCatalogue.h"
#include "engine/DateTime.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/ServerTimeCheck.h"
#include "ui/GUIButton.h"

namespace engine {
class KeyValueStore;
class TextRequest;
} // namespace engine

class GraphicGame;
class Inventory;
class Notify;
class Sound;
class Wallet;

// Sells the stocked products for super cash and hands out free super cash: once per calendar date
// (the time server's) the first press of the free booth pays at once, after that each press plays
// a rewarded video that pays the same, a few videos before a wait of some hours. The booth's state
// lives in the key-value store under its own keys, written the moment it changes; every purchase
// and every free super cash is in the stored game before the shop says it is done.
class Shop {
public:
    using Product = ShopCatalogue::Product;

    // The manager chests the shop leads to; the chest feature sells and opens them.
    enum class ChestKind : std::int32_t { Small = 0, Medium = 1 };
    static constexpr std::size_t kChestCount = 2;

    // What the free booth offers now: today's free super cash, a video, or the wait until videos
    // come back.
    enum class FreeBooth { Free, Video, Wait };

    // What became of a press on a product's booth.
    enum class SelectOutcome {
        // The question whether to buy is on screen; a yes buys.
        Asked,
        NotEnoughSuperCash,
        NoSuchProduct,
    };
    // What became of a purchase the player said yes to.
    enum class PurchaseOutcome {
        Bought,
        // The super cash went elsewhere while the question was open: nothing is spent.
        NotEnoughSuperCash,
        NoSuchProduct,
    };
    // What became of a press on the free booth.
    enum class FreeOutcome {
        // Today's free super cash is paid and stored.
        Paid,
        // A rewarded video was asked for; its reward pays the same.
        VideoAsked,
        // Every video of the window is watched: the booth waits.
        NoVideoLeft,
        // The shop is not stocked or not bound.
        Closed,
    };

    // The keys the free booth keeps its state under.
    static constexpr std::string_view freeSuperCashKey = "FreeSuperCash";
    static constexpr std::string_view lastGetAdsKey = "LastGetAds";
    static constexpr std::string_view bonusAdsCountKey = "BonusAdsCount";
    static constexpr std::string_view lastWatchAdsKey = "LastWatchAds";
    // The analytics position of the free booth's videos.
    static constexpr std::string_view adsPosition = "GetSuperCash";

    // What the shop reaches in its scene; everything outlives it.
    struct Services {
        engine::Scheduler& scheduler;
        engine::KeyValueStore& store;
        const engine::Clock& clock;
        Wallet& wallet;
        Inventory& inventory;
        GraphicGame& graphic;
        Notify& notify;
        Sound& sound;
        // The mine's instant cash amount now.
        std::function<double()> instantCash;
        std::function<void(std::function<void()> onRewarded, std::function<void()> onFailed)> showReward;
        std::function<void(std::function<void()> action, std::string text)> showConfirm;
        // Writes the game to the store at once.
        std::function<void()> storeGame;
        // The date check asks the time server through it; without one (or without an address)
        // no date is ever known and the free booth stays as stored.
        engine::TextRequest* request = nullptr;
        // The time server's address, "http://host:port/".
        std::string timeServer = {};
    };

    // One product's booth: what it gives (a boost item's time, an instant cash amount) and its price.
    struct SuperCashBooth {
        engine::Label value;
        engine::Label price;
        GUIButton button;
        // InstantCash: the amount as the booth shows it, worked out when the shop opens.
        double instantCash = 0;
    };
    // The free super cash booth.
    struct SuperCashAds {
        // What one press pays.
        engine::Label superCashBonus;
        // The time until videos come back, while the booth waits.
        engine::Label cooldownRemaining;
        GUIButton watchAdsButton;
        // Which face the booth shows: exactly one of them is active.
        engine::Transform free;
        engine::Transform available{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        engine::Transform unavailable{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        // The badge on the shop's button: today's free super cash waits.
        engine::Transform notification;
    };
    // A chest's booth, which leads to the chest feature's own purchase.
    struct ChestBooth {
        engine::Label price;
        GUIButton button;
    };

    Shop();
    // The buttons' handlers, the countdown and the date check's answer point at this shop.
    Shop(const Shop&) = delete;
    Shop& operator=(const Shop&) = delete;

    // Done once by the scene, before the mine starts.
    void Bind(Services bound);
    // The products and the free booth's terms. Until stocked the shop is shut: its button hidden,
    // nothing for sale and nothing free.
    void Stock(const ShopCatalogue& products);
    bool Stocked() const { return stocked; }
    const ShopCatalogue& Catalogue() const { return catalogue; }

    // When the mine starts: the booth as stored, and a date check (a shut shop asks none).
    void Start();
    // Called on every return from the background: the booth's window is looked at again and the
    // date checked, so a new day brings the free super cash back.
    void Initialize();

    // The HUD's shop button: fills every booth (instant cash follows the mine's income now) and
    // opens the shop.
    void OpenShop();
    void CloseShop();
    bool IsOpen() const;

    // A product's booth: asks whether to buy it for its price, or says the super cash is short.
    SelectOutcome SelectProduct(std::int32_t index);
    // The free booth's button: today's free super cash, or a rewarded video that pays the same.
    FreeOutcome WatchAdsToGetSuperCash();
    // The videos' window: starts the wait once every video of it is watched and ends a wait that
    // is over; then shows the booth as it is.
    void CheckAdsCount();

    FreeBooth Booth() const;
    // "FreeSuperCash": today's free super cash has been taken.
    bool FreeTaken() const;
    // Videos watched in the current window, and how many more it allows.
    std::int32_t VideosWatched() const;
    std::int32_t VideosLeft() const;
    // Whole seconds until the videos come back; 0 while no wait runs.
    std::int32_t WaitRemaining() const;
    bool IsCountingDown() const { return cooldown; }
    // The time server's local time as last answered, moved on by the game's time since; nothing
    // until a date check has had an answer.
    std::optional<engine::DateTime> ServerNow() const;
    bool IsCheckingDate() const { return dateCheck.Waiting(); }
    // How often the mine asked for a date check on its return.
    std::int32_t Initializations() const { return initializations; }

    // The chests' booths open the chest feature's purchase through this hook, set with the scene;
    // while it is unset the shop shows no chests.
    std::function<void(ChestKind kind)> openChest;
    // The chest's price in super cash, for its booth's label; nothing leaves the label empty.
    std::function<std::optional<std::int32_t>(ChestKind kind)> chestPrice;

    // What the front-end draws. One booth per stocked product, in the catalogue's order.
    std::vector<SuperCashBooth> superCashBooth;
    SuperCashAds superCashAds;
    std::array<ChestBooth, kChestCount> chestBooth;
    // The HUD's button: shown once the shop is stocked.
    engine::Transform shopButtonView{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    GUIButton shopButton;
    GUIButton closeButton;

private:
    // The purchase the player said yes to.
    PurchaseOutcome Buy(std::size_t index);
    void DateChecked(const engine::DateTime& local);
    void VideoRewarded();
    // Pays one press of the free booth and stores the game at once.
    void PayBonus();
    void Refresh();
    void FillBooths();
    engine::Sequence Cooldown();
    void EndWindow();
    std::optional<engine::DateTime> LastWatch() const;
    void NotEnoughSuperCash();
    void Refused();

    std::int64_t GetInt(std::string_view key) const;
    std::string GetText(std::string_view key) const;
    void SetInt(std::string_view key, std::int64_t value);
    void SetText(std::string_view key, std::string_view value);
    // A write that fails is logged; the game goes on.
    void Write(std::string_view key, const std::function<void(engine::KeyValueStore&)>& write);

    std::optional<Services> services;
    ShopCatalogue catalogue;
    bool stocked = false;
    std::optional<engine::DateTime> current;
    // The game time at which `current` was answered.
    double answeredAt = 0;
    bool cooldown = false;
    engine::SequenceHandle countdown;
    std::int32_t initializations = 0;
    // Last: the check calls off a question still on its way before the rest of the shop goes.
    engine::ServerTimeCheck dateCheck{"the shop's date check",
                                      [this](const engine::DateTime& local) { DateChecked(local); }};
};
