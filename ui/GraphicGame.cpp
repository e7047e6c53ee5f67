/*
 * Drives the screens around the mine: it opens and closes dialogs, answers the back key and turns
 * game numbers into label texts. ShowPopup looks a dialog up in one table and settles its overlay,
 * tracking, forced ads and camera dragging together; CloseAllPopup uses it for dialogs without a
 * closer of their own. An upgrade takes two steps: a property display writes the new texts, then
 * the matching effect counts up to them, moved on by UpdateEffects. Optional services and
 * callbacks are tested when used, so a scene can run without them.
 */
#include "ui/GraphicGame.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Rounding.h"
#include "core/Utilities.h"
#include "engine/Log.h"
#include "services/ForcedInterstitial.h"
#include "services/MyAdvertisement.h"
#include "services/Tracking.h"
#include "ui/Confirm.h"
#include "ui/Notify.h"
#include "ui/Preferences.h"
#include "ui/Sound.h"
#include "ui/WorkerLooks.h"

GraphicGame* GraphicGame::instance = nullptr;

namespace {

// What ShowPopup needs to know of a dialog. `screen` is also the name sent to tracking; an empty
// one means there is no object to switch. `dims` says whether the shared overlay follows the
// dialog.
struct DialogInfo {
    std::string_view screen;
    bool dims;
};

// Rows are found by the number of the Dialog value, so their order must match the enum. A row too
// few would not fail to build: the last one would be filled in with an empty name and no dimming.
constexpr std::array<DialogInfo, GraphicGame::kDialogCount> kDialogs{{
    {"Shop", false},         {"Boost", true},         {"Gacha", true},
    {"Rating", true},        {"Social", true},        {"Setting", true},
    {"Collect", true},       {"Manager", true},       {"", true},
    {"WorldMap", false},     {"Elevator", true},      {"Overview", true},
    {"Warehouse", true},     {"MineShaft", true},     {"Inventory", true},
    {"DailyGift", true},     {"PiggyBank", true},     {"Recollect", true},
    {"Collectibles", false}, {"SkillBuilder", false}, {"DailyMission", true},
}};

std::size_t Index(GraphicGame::Dialog dialog) { return static_cast<std::size_t>(dialog); }

std::string Cash(double value) { return Utilities::FormatCash(value); }
std::string CashPerSecond(double value) { return fmt::format("{}{}", Cash(value), Constant::perSeconds); }
std::string Plus(const std::string& text) { return fmt::format("{}{}", Constant::plus, text); }

// A worker kind's skin multiplies what its station moves; the popup shows what the player gets.
void ShowCash(GraphicGame::ValueLabel& label, double current, double upgrade, float skin, bool perSecond) {
    const auto factor = static_cast<double>(skin);
    const double now = current * factor;
    // The gain is scaled by the same factor as the value, so the two add up to the upgraded
    // number: 100 going to 150 with a skin of 2 shows 200 and a gain of 100.
    const double more = (upgrade - current) * factor;
    label.value.text = perSecond ? CashPerSecond(now) : Cash(now);
    label.difference.text = Plus(perSecond ? CashPerSecond(more) : Cash(more));
    label.effect.Rewritten(label.value);
}

void ShowCount(GraphicGame::ValueLabel& label, std::int32_t current, std::int32_t upgrade) {
    label.value.text = fmt::format("{}", current);
    // Widened before subtracting, because two 32-bit counts far apart can differ by more than 32
    // bits hold.
    label.difference.text = Plus(fmt::format("{}", static_cast<std::int64_t>(upgrade) - current));
    label.effect.Rewritten(label.value);
}

// Speeds are 32-bit numbers and are shown as short as they read in 32 bits (1.6, not 1.60000002).
void ShowSpeed(GraphicGame::ValueLabel& label, float current, float upgrade) {
    label.value.text = fmt::format("{}", current);
    label.difference.text = Plus(fmt::format("{}", upgrade - current));
    label.effect.Rewritten(label.value);
}

// Turns a share of the way into a bar width. A share of 0 or less still gives `kMinBarWidth`, so a
// sliver stays visible, and a share above 1 stops at the full `kBarWidth`.
float BarWidth(double progress) {
    return static_cast<float>(std::clamp(progress * static_cast<double>(GraphicGame::kBarWidth),
                                         static_cast<double>(GraphicGame::kMinBarWidth),
                                         static_cast<double>(GraphicGame::kBarWidth)));
}

} // namespace

std::string_view GraphicGame::ScreenName(Dialog dialog) {
    const auto index = Index(dialog);
    // A Dialog can be cast from a number outside the enum; such a value gets an empty name here
    // instead of a read past the table.
    return index < kDialogs.size() ? kDialogs[index].screen : std::string_view{};
}

bool GraphicGame::DimsBackground(Dialog dialog) {
    const auto index = Index(dialog);
    return index < kDialogs.size() && kDialogs[index].dims;
}

std::optional<GraphicGame::Dialog> GraphicGame::FromNumber(std::int32_t value) {
    // Tested before the cast, so a number that comes back as a Dialog has a row in the table.
    if (value < 0 || value >= kDialogCount) return std::nullopt;
    return static_cast<Dialog>(value);
}

GraphicGame::GraphicGame(Sound& sound_, Notify& notify_, const WorkerLooks& looks_, Confirm& confirm_)
    : sound(sound_), notify(notify_), looks(looks_), confirm(confirm_) {
    instance = this;
    for (auto& dialog : popup.dialogs)
        dialog.active = false;
    popup.quitButton.onClicked.push_back([this] { QuitGame(); });
    popup.cancelButton.onClicked.push_back([this] { QuitCancel(); });
    mainScreen.supportUsButton.onClicked.push_back([this] { SupportUsAds(); });
    settingPopup.musicButton.onClicked.push_back([this] { sound.MuteMusic(); });
    settingPopup.soundButton.onClicked.push_back([this] { sound.MuteSound(); });
    settingPopup.musicVolumeDown.onClicked.push_back(
        [this] { sound.SetMusicVolume(sound.MusicVolume() - Sound::kVolumeStep); });
    settingPopup.musicVolumeUp.onClicked.push_back(
        [this] { sound.SetMusicVolume(sound.MusicVolume() + Sound::kVolumeStep); });
    settingPopup.soundVolumeDown.onClicked.push_back(
        [this] { sound.SetSoundVolume(sound.SoundVolume() - Sound::kVolumeStep); });
    settingPopup.soundVolumeUp.onClicked.push_back(
        [this] { sound.SetSoundVolume(sound.SoundVolume() + Sound::kVolumeStep); });
    // `preferences` is tested at each tap and not when the handler is attached, so preferences set
    // after construction still work. The label is rewritten from them once the notation has moved
    // on.
    settingPopup.notationButton.onClicked.push_back([this] {
        if (!preferences) return;
        preferences->CycleNotation();
        NotationDisplay();
    });
    // Attached before the sound service applies the stored switches, so the labels show them.
    sound.onMuteMusic = [this](bool muted) { MusicButtonDisplay(muted); };
    sound.onMuteSound = [this](bool muted) { SoundButtonDisplay(muted); };
    // Fills both labels from the present state at once, without waiting for the handlers above to
    // be called.
    MusicButtonDisplay(sound.IsMusicMuted());
    SoundButtonDisplay(sound.IsSoundMuted());
}

GraphicGame::~GraphicGame() {
    // These handlers hold a pointer to this object, while the sound service is only referenced
    // from here. Left in place, a later mute would call into a destroyed object.
    sound.onMuteMusic = nullptr;
    sound.onMuteSound = nullptr;
    // When the next scene's object is built before this one goes, `instance` already points at the
    // new one and must stay.
    if (instance == this) instance = nullptr;
}

// ---- Popups ---------------------------------------------------------------------------------

void GraphicGame::ShowPopup(bool value, Dialog dialog) {
    const auto index = Index(dialog);
    // Checked before anything changes, so an unknown dialog leaves the overlay, dragging and
    // `popupIsShow` as they were.
    if (index >= kDialogs.size()) {
        engine::Log(engine::LogLevel::Error,
                    fmt::format("popup {} does not exist; nothing opens or closes", static_cast<std::int32_t>(dialog)));
        return;
    }
    // One overlay serves the dimming dialogs and takes the state of the latest call. Dialogs that
    // do not dim, such as the shop, leave it alone.
    if (DimsBackground(dialog) && popup.overlay.active != value) popup.overlay.active = value;

    // Keeps the state from before the switch. CloseAllPopup also closes dialogs that are not open,
    // and those must not count as a real close for the forced ads below.
    bool wasOpen = false;
    const std::string_view screen = ScreenName(dialog);
    if (!screen.empty()) {
        engine::Transform& object = popup.dialogs[index];
        wasOpen = object.active;
        if (object.active != value) {
            object.active = value;
            // Reported only when the dialog goes from hidden to shown; showing an open dialog
            // again sends nothing.
            if (value && tracking) tracking->SeasionAction(screen);
        }
    }

    // Only a real close of these three dialogs gives the forced ads a turn, and only after
    // EnableForcedAds. Without a shaft counter or clock, zero is passed in their place.
    if (!value && wasOpen && (dialog == Dialog::Manager || dialog == Dialog::Overview || dialog == Dialog::Inventory) &&
        forcedInterstitial) {
        const std::int32_t shafts = shaftCount ? shaftCount() : 0;
        forcedInterstitial->ForceAds(gameClock ? gameClock() : 0.0, shafts);
    }

    // The shop is also opened from the inventory, which keeps the mine still when it closes.
    const bool keepStill = !value && dialog == Dialog::Shop && IsShown(Dialog::Inventory);
    // Opening stops the drag and closing allows it again, except when the shop closes over an open
    // inventory. This comes after the dialog's own switch, so IsShown sees the state the call
    // leaves behind.
    SetCanDrag(!value && !keepStill);
    popupIsShow = value;
}

// Gives a dialog its own way to close, used by CloseAllPopup in place of ShowPopup. An empty
// function brings the plain close back; a dialog outside the range is ignored.
void GraphicGame::SetCloser(Dialog dialog, std::function<void()> closer) {
    const auto index = Index(dialog);
    if (index < closers.size()) closers[index] = std::move(closer);
}

void GraphicGame::CloseAllPopup() {
    auto close = [this](Dialog dialog) {
        const auto& closer = closers[Index(dialog)];
        if (closer) {
            // The closer runs instead of ShowPopup, not before it, so hiding the dialog and
            // settling the overlay are left to the closer.
            closer();
        } else {
            ShowPopup(false, dialog);
        }
    };
    // Together the two lists name the dialogs to close one by one. Collect is in neither, so it
    // stays up; a new dialog must be added to a list or it will stay up too.
    for (Dialog dialog : {Dialog::Collectible, Dialog::SkillBuilder, Dialog::WorldMap, Dialog::Manager,
                          Dialog::Overview, Dialog::Gacha})
        close(dialog);
    // The yes/no question and the exit question are not in the dialog table, so each needs its own
    // close. Both calls are made even when neither shows.
    confirm.CloseConfirm();
    QuitCancel();
    // Inventory comes before Shop, so with the plain close the shop finds the inventory hidden and
    // does not keep the mine still.
    for (Dialog dialog : {Dialog::Setting, Dialog::Elevator, Dialog::MineShaft, Dialog::Warehouse, Dialog::Inventory,
                          Dialog::Shop, Dialog::Boost, Dialog::Social, Dialog::Recollect, Dialog::DailyMission,
                          Dialog::DailyGift, Dialog::PiggyBank, Dialog::Rating, Dialog::MoreGame})
        close(dialog);
}

bool GraphicGame::IsShown(Dialog dialog) const {
    const auto index = Index(dialog);
    return index < popup.dialogs.size() && popup.dialogs[index].active;
}

// Remembers the switch even when nobody listens, then passes it on. The call is made on each use,
// also when the value has not changed.
void GraphicGame::SetCanDrag(bool value) {
    canDrag = value;
    if (onCanDrag) onCanDrag(value);
}

bool GraphicGame::CollectIsShowing() const { return IsShown(Dialog::Collect); }

void GraphicGame::BackKey() {
    // One press handles one thing, in this order: open popups, the exit question, the yes/no
    // question, and last the offer to leave. Collect is not closed by this key; while it shows,
    // the press falls through to the later cases.
    if (popupIsShow && !CollectIsShowing()) {
        CloseAllPopup();
        // Closers may not go through ShowPopup, so the drag and the popup flag are set here once
        // more, whatever they did.
        SetCanDrag(true);
        popupIsShow = false;
        return;
    }
    // A second press while the exit question shows does nothing; the answer has to come from its
    // buttons.
    if (exitIsShow) return;
    if (confirm.IsShowing()) {
        confirm.CloseConfirm();
        return;
    }
    popup.overlay.active = true;
    popup.exitPopup.active = true;
    exitIsShow = true;
    sound.Play(Constant::popup);
}

void GraphicGame::QuitGame() {
    if (quitApplication) {
        quitApplication();
        return;
    }
    engine::Log(engine::LogLevel::Warning, "nothing can end the application from this scene; the game goes on");
    // With nothing to end the application, the exit question is taken down so the player is not
    // left behind it.
    QuitCancel();
}

void GraphicGame::QuitCancel() {
    popup.exitPopup.active = false;
    popup.overlay.active = false;
    exitIsShow = false;
}

void GraphicGame::Refused() {
    notify.ShowNotification(Constant::noVideoReward);
    sound.Play(Constant::notification);
}

void GraphicGame::SupportUsAds() {
    // The null test comes first, so IsReady is only asked of a service that exists. Both cases get
    // the same notice and sound as a video that ends in the second callback below.
    if (!ads || !ads->IsReady()) {
        Refused();
        return;
    }
    // Thanks and the tracking entry wait for the first callback, so asking for a video alone earns
    // neither.
    ads->ShowReward(
        [this] {
            notify.ShowNotification(supportThanks);
            if (tracking) tracking->AdsRevenue("SupportUsAds");
        },
        [this] { Refused(); });
}

// Forced ads are off until this call: before it ShowPopup skips them and ForceAdsCount gives 0. A
// second call replaces the object, and the count is then read from the new one.
void GraphicGame::EnableForcedAds(const Tracking& tracker, const RemoteController& remote, MyAdvertisement& ad,
                                  std::function<double()> clock) {
    forcedInterstitial = std::make_unique<ForcedInterstitial>(tracker, remote, ad);
    gameClock = std::move(clock);
}

std::int32_t GraphicGame::ForceAdsCount() const { return forcedInterstitial ? forcedInterstitial->forceAdsCount : 0; }

// ---- Labels ---------------------------------------------------------------------------------

void GraphicGame::CashDisplay(double cash) {
    const std::string text = Cash(cash);
    mainScreen.cash.text = text;
    shopPopup.cash.text = text;
    worldMap.cash.text = text;
}

void GraphicGame::SuperCashDisplay(std::int32_t superCash) {
    const std::string text = fmt::format("{}", superCash);
    mainScreen.superCash.text = text;
    shopPopup.superCash.text = text;
}

void GraphicGame::IdleCashDisplay(double idleCash) { mainScreen.idleCash.text = CashPerSecond(idleCash); }

void GraphicGame::OfflineCashDisplay(double offlineCash) {
    collectPopup.offlineCash.text = Cash(offlineCash);
    // Doubled as a number before formatting, because the shortened text can no longer be
    // calculated with.
    collectPopup.doubleOfflineCash.text = Cash(offlineCash * 2);
}

void GraphicGame::OfflineTimeDisplay(std::int32_t offlineTime) {
    collectPopup.offlineTime.text = Utilities::ConvertTime(offlineTime);
}

// The claim and double views are switched as a pair, so one shows while the other is hidden.
// DoubleIdleCashRefreshDisplay puts them back for the next offer.
void GraphicGame::DoubleIdleCashRewardedDisplay() {
    collectPopup.claimButtonView.active = true;
    collectPopup.doubleButtonView.active = false;
}

void GraphicGame::DoubleIdleCashRefreshDisplay() {
    collectPopup.claimButtonView.active = false;
    collectPopup.doubleButtonView.active = true;
}

void GraphicGame::RecollectDisplay(double leftCash) {
    const std::string text = Cash(leftCash);
    recollectPopup.offlineCash.text = text;
    recollectPopup.storageCash.text = text;
}

void GraphicGame::CashPiggyBankDisplay(double cash) {
    piggyBankPopup.cash.text = Cash(cash);
    piggyBankPopup.fiveFoldCash.text = Cash(cash * 5);
}

void GraphicGame::MusicButtonDisplay(bool muted) {
    settingPopup.musicLabel.text.assign(muted ? Constant::musicOff : Constant::musicOn);
    settingPopup.musicIcon.assign(muted ? offIcon : onIcon);
}

void GraphicGame::NotationDisplay() {
    // Without preferences the label names the Suffix notation. The name goes on a second line
    // under the heading.
    settingPopup.notationLabel.text =
        fmt::format("Numbers\n{}", notation::Name(preferences ? preferences->GetNotation() : Notation::Suffix));
}

void GraphicGame::SoundButtonDisplay(bool muted) {
    settingPopup.soundLabel.text.assign(muted ? Constant::soundOff : Constant::soundOn);
    settingPopup.soundIcon.assign(muted ? offIcon : onIcon);
}

void GraphicGame::SetShopBoothPosition(const engine::Transform& rect) {
    // The content moves against the booth's own position to bring it into view: a booth at -400
    // puts the content at 370.
    shopPopup.content.position.y = -(rect.position.y + 30);
}

// ---- Upgrade popups -------------------------------------------------------------------------

GraphicGame::UpgradePopup& GraphicGame::PopupOf(Position position) {
    // MineShaft leaves the switch for the return below, which also catches a number outside the
    // enum, so callers get a popup to write to in any case.
    switch (position) {
    case Position::Elevator: return elevatorPopup;
    case Position::Warehouse: return warehousePopup;
    case Position::MineShaft: break;
    }
    return mineShaftPopup;
}

void GraphicGame::LevelDisplay(std::int32_t level, Position position) {
    PopupOf(position).level.text = fmt::format("{}{}", Constant::levelSpace, level);
}

void GraphicGame::NextBoostAtLevelDisplay(std::int32_t level, Position position) {
    // `kNoMilestone` is a marker and not a level, so it must not be printed. The constant is made
    // a string because both sides of the choice need one type.
    PopupOf(position).nextBoost.text = level == kNoMilestone ? std::string(Constant::boostMaximium)
                                                             : fmt::format("{}{}", Constant::nextBoostAtLevel, level);
}

void GraphicGame::LevelSlideDisplay(std::int32_t current, std::int32_t next, std::int32_t last, std::int32_t step,
                                    Position position) {
    UpgradePopup& target = PopupOf(position);
    // With no milestone ahead there is no span to measure, and subtracting from the marker would
    // give a meaningless width, so both bars are simply full.
    if (next == kNoMilestone) {
        target.previewBar.width = kBarWidth;
        target.currentBar.width = kBarWidth;
        return;
    }
    // In 64 bits: a level near the top of the range plus a large step must not wrap round.
    const auto span = static_cast<double>(static_cast<std::int64_t>(next) - last);
    // With the last milestone at 10, the next at 25, the level at 13 and a step of 5, the span is
    // 15: the current bar stands at 3/15 and the preview at 8/15. A step beyond the milestone
    // fills the preview, as BarWidth caps it.
    const auto offered = static_cast<double>(static_cast<std::int64_t>(current) + step - last);
    const auto reached = static_cast<double>(static_cast<std::int64_t>(current) - last);
    // A milestone at or below the last one leaves no way to go: the bar is full.
    target.previewBar.width = span > 0 ? BarWidth(offered / span) : kBarWidth;
    target.currentBar.width = span > 0 ? BarWidth(reached / span) : kBarWidth;
}

void GraphicGame::UpgradePriceDisplay(std::string_view price, Position position) {
    PopupOf(position).upgradePrice.text.assign(price);
}

void GraphicGame::UpgradeButtonDisplay(bool upgrade, Position position) {
    PopupOf(position).upgradeButton.Interactable(upgrade);
}

void GraphicGame::UpgradeLevelDisplay(std::int32_t level, Position position) {
    PopupOf(position).upgradeLevel.text = fmt::format("{}{}{}", Constant::x, level, Constant::spaceLevel);
}

void GraphicGame::UpgradeLevelMaxDisplay(Position position) { PopupOf(position).upgradeLevel.text = Constant::max; }

void GraphicGame::UpgradeStepDisplay(std::int32_t step, Position position) {
    // Only the first three choices are searched. A step that is none of them leaves `found` at the
    // end of the search, so index 3 is highlighted for any other amount.
    const auto* found = std::find(kStepChoices.begin(), kStepChoices.begin() + 3, step);
    PopupOf(position).highlightedStep = static_cast<std::int32_t>(found - kStepChoices.begin());
}

void GraphicGame::BonusSuperCashDisplay(std::int32_t value, Position position) {
    engine::Label& label = PopupOf(position).bonusSuperCash;
    label.text = fmt::format("{}{}", Constant::plus, value);
    // A zero bonus hides the label instead of showing +0. The text is still written, so a hidden
    // label holds no older bonus.
    label.active = value != 0;
}

void GraphicGame::MineShaftPropertyDisplay(const MineShaftProperties& current, const MineShaftProperties& upgrade) {
    // The skin applies to the cash rows only; the miner count and walking speed are shown as
    // given. UpgradeMineShaftEffect must scale the same rows, or its count would end on a
    // different number from the one written here.
    const float skin = looks.GetSkinEffective(SkinTYPE::Miner);
    MineShaftPopup& target = mineShaftPopup;
    ShowCash(target.totalExtraction, current.totalExtraction, upgrade.totalExtraction, skin, true);
    ShowCount(target.miners, current.miners, upgrade.miners);
    ShowSpeed(target.walkingSpeed, current.walkingSpeed, upgrade.walkingSpeed);
    ShowCash(target.miningSpeed, current.miningSpeed, upgrade.miningSpeed, skin, true);
    ShowCash(target.workerCapacity, current.workerCapacity, upgrade.workerCapacity, skin, false);
    target.workerIcon = looks.EquippedSkinName(SkinTYPE::Miner);
}

void GraphicGame::ElevatorPropertyDisplay(const ElevatorProperties& current, const ElevatorProperties& upgrade) {
    const float skin = looks.GetSkinEffective(SkinTYPE::Assistant);
    ElevatorPopup& target = elevatorPopup;
    ShowCash(target.load, current.load, upgrade.load, skin, false);
    target.movementSpeed.value.text = fmt::format("{}", current.movementSpeed);
    // Subtracting 32-bit speeds leaves a tail: 1.6 less 1.5 comes out as about 0.10000002.
    // Rounding takes it off before the text is made.
    const double faster = RoundEvenTo(static_cast<double>(upgrade.movementSpeed - current.movementSpeed), 2);
    target.movementSpeed.difference.text = Plus(Utilities::FormatGeneral(faster));
    target.movementSpeed.effect.Rewritten(target.movementSpeed.value);
    ShowCash(target.loadingSpeed, current.loadingSpeed, upgrade.loadingSpeed, skin, true);
    ShowCash(target.totalTransportation, current.totalTransportation, upgrade.totalTransportation, skin, true);
    target.workerIcon = looks.EquippedSkinName(SkinTYPE::Assistant);
}

void GraphicGame::WarehousePropertyDisplay(const WarehouseProperties& current, const WarehouseProperties& upgrade) {
    // Loading speed, load per transporter and the total carry the skin; the number of transporters
    // and their walking speed do not. UpgradeWarehouseEffect follows the same split.
    const float skin = looks.GetSkinEffective(SkinTYPE::Transporter);
    WarehousePopup& target = warehousePopup;
    ShowCount(target.transporter, current.transporter, upgrade.transporter);
    ShowSpeed(target.walkingSpeed, current.walkingSpeed, upgrade.walkingSpeed);
    ShowCash(target.loadingSpeed, current.loadingSpeed, upgrade.loadingSpeed, skin, true);
    ShowCash(target.loadPerTransporter, current.loadPerTransporter, upgrade.loadPerTransporter, skin, false);
    ShowCash(target.totalTransportation, current.totalTransportation, upgrade.totalTransportation, skin, true);
    target.workerIcon = looks.EquippedSkinName(SkinTYPE::Transporter);
}

// The counting itself is the front-end's look; the popup only says that an upgrade landed.
namespace {

// One row's count: from the old number to the new one the popup now shows.
void Count(GraphicGame::ValueLabel& row, double before, double after, bool perSecond, bool still) {
    row.effect.suffixes = perSecond ? std::string(Constant::perSeconds) : std::string();
    // The label's present text is handed over as the end of the count, so the property display for
    // the upgraded values has to run before the effect. The suffix is set first, so it is in place
    // when the count is set up.
    row.effect.Refresh(after, before, row.value.text);
    if (still) {
        // With reduced motion the count is finished on the spot. Otherwise an update of zero
        // seconds writes to the row now and leaves the passing of time to UpdateEffects.
        row.effect.Finish(row.value);
    } else {
        row.effect.Update(0, row.value);
    }
}

} // namespace

void GraphicGame::UpgradeMineShaftEffect(const MineShaftProperties& current, const MineShaftProperties& target) {
    mineShaftPopup.upgradeEffect.Play();
    // Motion stays on when no setting is connected. The answer is read once, so the rows of one
    // upgrade either all count or all finish at once.
    const bool still = reducedMotion && reducedMotion();
    const double skin = looks.GetSkinEffective(SkinTYPE::Miner);
    MineShaftPopup& p = mineShaftPopup;
    // Old and new value are scaled by the same skin, so a count from 100 to 150 with a skin of 2
    // runs from 200 to 300, in step with the text ShowCash wrote.
    Count(p.totalExtraction, current.totalExtraction * skin, target.totalExtraction * skin, true, still);
    Count(p.miners, current.miners, target.miners, false, still);
    Count(p.walkingSpeed, current.walkingSpeed, target.walkingSpeed, false, still);
    Count(p.miningSpeed, current.miningSpeed * skin, target.miningSpeed * skin, true, still);
    Count(p.workerCapacity, current.workerCapacity * skin, target.workerCapacity * skin, false, still);
}

void GraphicGame::UpgradeElevatorEffect(const ElevatorProperties& current, const ElevatorProperties& target) {
    elevatorPopup.upgradeEffect.Play();
    const bool still = reducedMotion && reducedMotion();
    // The skin is read as it is now and used for both ends, so the count shows what the upgrade
    // brought and not a change of skin.
    const double skin = looks.GetSkinEffective(SkinTYPE::Assistant);
    ElevatorPopup& p = elevatorPopup;
    Count(p.totalTransportation, current.totalTransportation * skin, target.totalTransportation * skin, true, still);
    Count(p.loadingSpeed, current.loadingSpeed * skin, target.loadingSpeed * skin, true, still);
    // Movement speed is not scaled, as in ElevatorPropertyDisplay, and it has no per-second suffix
    // there or here.
    Count(p.movementSpeed, current.movementSpeed, target.movementSpeed, false, still);
    Count(p.load, current.load * skin, target.load * skin, false, still);
}

void GraphicGame::UpgradeWarehouseEffect(const WarehouseProperties& current, const WarehouseProperties& target) {
    warehousePopup.upgradeEffect.Play();
    const bool still = reducedMotion && reducedMotion();
    const double skin = looks.GetSkinEffective(SkinTYPE::Transporter);
    WarehousePopup& p = warehousePopup;
    Count(p.totalTransportation, current.totalTransportation * skin, target.totalTransportation * skin, true, still);
    // Whole counts pass through as doubles, which hold 32-bit integers exactly, so neither end is
    // off by a fraction.
    Count(p.transporter, current.transporter, target.transporter, false, still);
    Count(p.walkingSpeed, current.walkingSpeed, target.walkingSpeed, false, still);
    Count(p.loadingSpeed, current.loadingSpeed * skin, target.loadingSpeed * skin, true, still);
    Count(p.loadPerTransporter, current.loadPerTransporter * skin, target.loadPerTransporter * skin, false, still);
}

void GraphicGame::UpdateEffects(float delta) {
    // A row that Count starts must be listed here, or its count would stand still after the first
    // update. The rows move on whether or not their popup is open, so a count does not wait for
    // the popup to be shown again.
    for (ValueLabel* row :
         {&mineShaftPopup.totalExtraction, &mineShaftPopup.miners, &mineShaftPopup.walkingSpeed,
          &mineShaftPopup.miningSpeed, &mineShaftPopup.workerCapacity, &elevatorPopup.load,
          &elevatorPopup.movementSpeed, &elevatorPopup.loadingSpeed, &elevatorPopup.totalTransportation,
          &warehousePopup.transporter, &warehousePopup.walkingSpeed, &warehousePopup.loadingSpeed,
          &warehousePopup.loadPerTransporter, &warehousePopup.totalTransportation})
        row->effect.Update(delta, row->value);
}
