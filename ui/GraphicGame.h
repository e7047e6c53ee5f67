#pragma once
// The main mine's screen: its popups and the dimming overlay behind them, the currency labels,
// the three station upgrade popups, the offline-cash collect popup, the settings popup and the
// question whether to quit.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Records.h"
#include "engine/SceneObjects.h"
#include "ui/GUIButton.h"
#include "ui/UpgradeEffect.h"

class Confirm;
class ForcedInterstitial;
class MyAdvertisement;
class Notify;
class Preferences;
class RemoteController;
class Sound;
class Tracking;
class WorkerLooks;

// The code's GraphicGame is the main mine's screen.
// Opens and closes every popup of the main mine through one call, which also dims the mine
// behind, stops the camera from being dragged and reports the screen to analytics; and it holds
// what those popups show as plain state for the front-end to draw.
class GraphicGame {
public:
    // The popups of the main mine; the numbers are the ones every feature opens them by.
    enum class Dialog : std::int32_t {
        Shop = 0,
        Boost = 1,
        Gacha = 2,
        Rating = 3,
        Social = 4,
        Setting = 5,
        Collect = 6,
        Manager = 7,
        MoreGame = 8,
        WorldMap = 9,
        Elevator = 10,
        Overview = 11,
        Warehouse = 12,
        MineShaft = 13,
        Inventory = 14,
        DailyGift = 15,
        PiggyBank = 16,
        Recollect = 17,
        Collectible = 18,
        SkillBuilder = 19,
        DailyMission = 20,
    };
    static constexpr std::int32_t kDialogCount = 21;

    // The screen name analytics hears when the dialog opens; empty for MoreGame, which has no
    // popup of its own.
    static std::string_view ScreenName(Dialog dialog);
    // Whether opening the dialog dims the mine behind it.
    static bool DimsBackground(Dialog dialog);
    // The dialog of that number, or nothing when no dialog has it.
    static std::optional<Dialog> FromNumber(std::int32_t value);

    // The width of a level bar when it is full, and the least it is drawn at, so even an empty
    // bar shows its rounded end.
    static constexpr float kBarWidth = 300;
    // The milestone level that means there is none left.
    static constexpr std::int32_t kNoMilestone = 2147483647;
    static constexpr float kMinBarWidth = 36;
    static constexpr std::string_view supportThanks = "Thank you for your support!!!";
    // The icons of the two mute switches.
    static constexpr std::string_view onIcon = "IconOn";
    static constexpr std::string_view offIcon = "IconOff";
    // The step of each step button, left to right; 0 buys as many levels as the cash allows.
    static constexpr std::array<std::int32_t, 4> kStepChoices{1, 10, 50, 0};

    // The live screen of the running main mine, or nullptr.
    static GraphicGame* instance;

    // All belong to the scene and outlive the screen.
    GraphicGame(Sound& sound, Notify& notify, const WorkerLooks& looks, Confirm& confirm);
    ~GraphicGame();
    // The buttons' handlers and the sound listeners point at this screen.
    GraphicGame(const GraphicGame&) = delete;
    GraphicGame& operator=(const GraphicGame&) = delete;

    // Opens (true) or closes (false) the popup of `dialog`.
    void ShowPopup(bool value, Dialog dialog);
    // Closes every popup, the question of the game and the question whether to quit, in the
    // screen's closing order. A popup whose feature registered a closer is closed by it (the
    // feature forgets what it showed); any other is hidden.
    void CloseAllPopup();
    // The closer of the dialog's popup, or none (empty) to have it only hidden. The feature that
    // registers one takes it back before it goes.
    void SetCloser(Dialog dialog, std::function<void()> closer);
    bool IsShown(Dialog dialog) const;
    bool PopupIsShow() const { return popupIsShow; }
    bool ExitIsShow() const { return exitIsShow; }
    // Whether the camera may be dragged now: off while a popup or the question holds the screen.
    bool CanDrag() const { return canDrag; }
    void SetCanDrag(bool value);
    // The scene's one yes/no question.
    Confirm& GetConfirm() { return confirm; }

    // Currency labels.
    void CashDisplay(double cash);
    void SuperCashDisplay(std::int32_t superCash);
    void IdleCashDisplay(double idleCash);
    void OfflineCashDisplay(double offlineCash);
    void OfflineTimeDisplay(std::int32_t offlineTime);
    void DoubleIdleCashRewardedDisplay();
    void DoubleIdleCashRefreshDisplay();
    void RecollectDisplay(double leftCash);
    void CashPiggyBankDisplay(double cash);

    // The pieces of the upgrade popup of the station kind `position`.
    void LevelDisplay(std::int32_t level, Position position);
    void NextBoostAtLevelDisplay(std::int32_t level, Position position);
    void LevelSlideDisplay(std::int32_t current, std::int32_t next, std::int32_t last, std::int32_t step,
                           Position position);
    void UpgradePriceDisplay(std::string_view price, Position position);
    void UpgradeButtonDisplay(bool upgrade, Position position);
    void UpgradeLevelDisplay(std::int32_t level, Position position);
    // A station at its highest level: the step reads "Max".
    void UpgradeLevelMaxDisplay(Position position);
    void UpgradeStepDisplay(std::int32_t step, Position position);
    void BonusSuperCashDisplay(std::int32_t value, Position position);
    // The station's numbers now and, on the "+" labels, what the offered levels add.
    void MineShaftPropertyDisplay(const MineShaftProperties& current, const MineShaftProperties& upgrade);
    void ElevatorPropertyDisplay(const ElevatorProperties& current, const ElevatorProperties& upgrade);
    void WarehousePropertyDisplay(const WarehouseProperties& current, const WarehouseProperties& upgrade);
    // A bought upgrade: the value labels count from the old numbers to the new ones.
    void UpgradeMineShaftEffect(const MineShaftProperties& current, const MineShaftProperties& target);
    void UpgradeElevatorEffect(const ElevatorProperties& current, const ElevatorProperties& target);
    void UpgradeWarehouseEffect(const WarehouseProperties& current, const WarehouseProperties& target);
    // Moves the counting values on by `delta` seconds.
    void UpdateEffects(float delta);
    // Whether the player asked for reduced motion: then values jump to their end at once. The
    // settings popup switches it.
    std::function<bool()> reducedMotion;
    std::function<void(bool reduced)> setReducedMotion;

    // Listeners of the sound service's mute switches; `muted` is the new state.
    void MusicButtonDisplay(bool muted);
    void SoundButtonDisplay(bool muted);
    // Names the notation in use on the settings' notation button.
    void NotationDisplay();

    // Scrolls the shop's offer list so `rect` (an offer's place in the list) is at the top.
    void SetShopBoothPosition(const engine::Transform& rect);

    // The back key (Escape in the window): closes the popups up, or asks whether to quit.
    void BackKey();
    // Buttons.
    void SupportUsAds();
    void QuitGame();
    void QuitCancel();

    // Forced interstitials count the closes of the manager, overview and inventory popups once
    // the app has ads; the clock gives the seconds since the application started.
    void EnableForcedAds(const Tracking& tracker, const RemoteController& remote, MyAdvertisement& ad,
                         std::function<double()> clock);
    // Qualifying closes since the last forced interstitial; 0 without ads.
    std::int32_t ForceAdsCount() const;

    // One value of a station with, beside it, what the offered levels add ("+...").
    struct ValueLabel {
        engine::Label value;
        engine::Label difference;
        // After a purchase the value counts up to its new number.
        UpgradeEffect effect;
    };

    // What the upgrade popups of the three station kinds have in common.
    struct UpgradePopup {
        engine::Label level;
        engine::Label nextBoost;
        // The level bar: how far the offered levels and the current level are on the way from
        // the last milestone to the next one.
        engine::Image previewBar{.fillAmount = 1, .width = kMinBarWidth, .height = 1, .active = true};
        engine::Image currentBar{.fillAmount = 1, .width = kMinBarWidth, .height = 1, .active = true};
        engine::Label upgradePrice;
        GUIButton upgradeButton;
        // "x10 Level": how many levels the button buys.
        engine::Label upgradeLevel;
        // 1, 10, 50 and as many as affordable, in this order.
        std::array<GUIButton, 4> stepButtons;
        // The step button the highlight marker sits under.
        std::int32_t highlightedStep = 0;
        // The super cash the offered levels pay; hidden when they pay none.
        engine::Label bonusSuperCash{.text = {}, .active = false};
        GUIButton closeButton;
        // Asset name of the icon of the worker the station's skin dresses.
        std::string workerIcon;
        // Restarted by every bought upgrade: the value labels count up to the new numbers.
        engine::Effect upgradeEffect;
    };
    struct MineShaftPopup : UpgradePopup {
        ValueLabel totalExtraction;
        ValueLabel miners;
        ValueLabel walkingSpeed;
        ValueLabel miningSpeed;
        ValueLabel workerCapacity;
    };
    struct ElevatorPopup : UpgradePopup {
        ValueLabel load;
        ValueLabel movementSpeed;
        ValueLabel loadingSpeed;
        ValueLabel totalTransportation;
    };
    struct WarehousePopup : UpgradePopup {
        ValueLabel transporter;
        ValueLabel walkingSpeed;
        ValueLabel loadingSpeed;
        ValueLabel loadPerTransporter;
        ValueLabel totalTransportation;
    };
    UpgradePopup& PopupOf(Position position);

    // The overlay, the question whether to quit, and one object per dialog (MoreGame's stays
    // hidden: it opens nothing of its own).
    struct Popups {
        engine::Transform overlay{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        engine::Transform exitPopup{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        GUIButton quitButton;
        GUIButton cancelButton;
        std::array<engine::Transform, kDialogCount> dialogs{};
    };
    struct MainScreen {
        engine::Label cash;
        engine::Label superCash;
        engine::Label idleCash;
        // Opens the settings popup.
        GUIButton settingButton;
        GUIButton supportUsButton;
    };
    struct ShopPopup {
        engine::Label cash;
        engine::Label superCash;
        // The scrolled list of offers.
        engine::Transform content;
    };
    struct WorldMapScreen {
        engine::Label cash;
    };
    struct CollectPopup {
        engine::Label offlineCash;
        engine::Label doubleOfflineCash;
        engine::Label offlineTime;
        // Takes the amount as it stands, doubled or not.
        GUIButton collectButton;
        // Before a video the double button shows; after it the claim button takes its place.
        GUIButton claimButton;
        engine::Transform claimButtonView{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
        GUIButton doubleButton;
        engine::Transform doubleButtonView;
    };
    struct SettingPopup {
        engine::Label musicLabel;
        engine::Label soundLabel;
        std::string musicIcon{onIcon};
        std::string soundIcon{onIcon};
        GUIButton musicButton;
        GUIButton soundButton;
        GUIButton closeButton;
        // Opens the backups and the game's transfer.
        GUIButton backupsButton;
        // Beside each switch, how loud: minus and plus move the volume a step.
        GUIButton musicVolumeDown;
        GUIButton musicVolumeUp;
        GUIButton soundVolumeDown;
        GUIButton soundVolumeUp;
        // Cycles the notation of every amount shown; its label names the one in use.
        GUIButton notationButton;
        engine::Label notationLabel;
    };
    struct PiggyBankPopup {
        engine::Label cash;
        engine::Label fiveFoldCash;
    };
    struct RecollectPopup {
        engine::Label offlineCash;
        engine::Label storageCash;
    };

    Popups popup;
    MainScreen mainScreen;
    ShopPopup shopPopup;
    WorldMapScreen worldMap;
    CollectPopup collectPopup;
    SettingPopup settingPopup;
    MineShaftPopup mineShaftPopup;
    ElevatorPopup elevatorPopup;
    WarehousePopup warehousePopup;
    PiggyBankPopup piggyBankPopup;
    RecollectPopup recollectPopup;

    // Set with the scene. Analytics hears every opened screen; without it nothing is reported.
    Tracking* tracking = nullptr;
    // The sound service whose switches and volumes the settings show.
    const Sound& GetSound() const { return sound; }
    // The player's stored choices the settings change; set with the scene, none in bare tests.
    Preferences* preferences = nullptr;
    // The rewarded videos of the support button; without them it refuses.
    MyAdvertisement* ads = nullptr;
    // Told every change of the camera switch, so the front-end's camera follows it.
    std::function<void(bool)> onCanDrag;
    // Ends the application; set by the front-end that runs it.
    std::function<void()> quitApplication;
    // Set by the mine's controller: counts the mine's shafts (the forced interstitials' pacing
    // reads it).
    std::function<std::int32_t()> shaftCount;

private:
    bool CollectIsShowing() const;
    void Refused();

    Sound& sound;
    Notify& notify;
    const WorkerLooks& looks;
    Confirm& confirm;
    std::unique_ptr<ForcedInterstitial> forcedInterstitial;
    std::array<std::function<void()>, kDialogCount> closers{};
    std::function<double()> gameClock;
    bool exitIsShow = false;
    bool popupIsShow = false;
    bool canDrag = true;
};
