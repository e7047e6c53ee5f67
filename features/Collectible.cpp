/*
 * Keeps which skins the player owns and wears, and works out what the collectible screen shows of
 * skins and super manager cards. Load copies the saved state into Property, and SelectSkin and
 * Unlock change it there and then ask for a save through StoreNow. Equip passes a new skin on to
 * the listeners that dress the figures. Tiles, HiredText and CardRows build their texts afresh
 * from the current state on each call. Bind supplies the screen, the sounds, the cards and the
 * balance; without it skins can still be chosen, but nothing is shown or saved.
 */
#include "features/Collectible.h"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Setting.h"
#include "engine/Log.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace {

constexpr std::string_view kEquipped = "Equipped";
constexpr std::string_view kLocked = "Locked";

// The card tab's line for a super manager's skill at strength `e`; the skills without a super
// manager have none.
std::string CardSkillText(Skill skill, std::int32_t e) {
    switch (skill) {
    case Skill::MiningSpeed:
    case Skill::WalkingSpeed:
    case Skill::WalkingSpeedAndMiningSpeed:
    case Skill::WalkingSpeedAndLoadingSpeed:
    case Skill::MovementSpeedAndLoadingSpeed:
    case Skill::MultiplyIncomesCurrentAboveBelowShafts:
    case Skill::MultiplyTotalTransportation: return fmt::format("{}{}{}", Constant::x, e, Constant::SkillLabel(skill));
    case Skill::InstantCashToWarehousePerSeconds:
    case Skill::InstantCashToElevatorPerSeconds:
    case Skill::InstantBigBonusCash:
    case Skill::SpawnBonusCashEveryFiveSeconds: return std::string(Constant::SkillLabel(skill));
    case Skill::GiftPigAppearRate:
        return fmt::format("{}{}{}{}", Constant::giftPigAppearRate, Constant::plus, e, Constant::percent);
    case Skill::UpgradeCost:
    case Skill::LoadingSpeed:
    case Skill::MovementSpeed:
    case Skill::LoadExpansion: break;
    }
    return {};
}

std::string_view PositionText(Position position) {
    switch (position) {
    case Position::Elevator: return Constant::elevator;
    case Position::Warehouse: return Constant::warehouse;
    case Position::MineShaft: return Constant::mineShaft;
    }
    return {};
}

// The worn skin and the owned list of a kind in the saved properties.
template <class Properties> auto& Worn(Properties& property, SkinTYPE type) {
    // The reference follows the constness of the argument, so one helper serves both reading and
    // writing. A kind other than Miner or Assistant falls through to the transporter.
    return type == SkinTYPE::Miner       ? property.minerSkin
           : type == SkinTYPE::Assistant ? property.assistantSkin
                                         : property.transporterSkin;
}
template <class Properties> auto& OwnedList(Properties& property, SkinTYPE type) {
    // The list itself is optional: empty means none was saved, which is not the same as an owned
    // list without entries. Owned and UnlockedSkins settle that case.
    return type == SkinTYPE::Miner       ? property.minerUnlockSkin
           : type == SkinTYPE::Assistant ? property.assistantUnlockSkin
                                         : property.transporterUnlockSkin;
}

} // namespace

// A null catalogue means the shipped one. The catalogue is copied, and skinButtons runs parallel
// to it, one button per skin at the same index; skins has to be declared before skinButtons,
// because members are initialized in declaration order.
Collectible::Collectible(const SkinCatalogue* catalogue)
    : skins(catalogue ? *catalogue : ShippedSkinCatalogue()), skinButtons(skins.size()) {
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const Skin& skin = skins[i];
        // The kind and id are captured by value, but `this` is a plain pointer, so the handlers
        // hold only while this object stays at its address.
        skinButtons[i].onClicked.push_back([this, type = skin.skinTYPE, id = skin.skinID] { SelectSkin(type, id); });
    }
    openButton.onClicked.push_back([this] { OpenCollectible(0); });
    closeButton.onClicked.push_back([this] { CloseCollectible(); });
    for (std::size_t i = 0; i < kTabCount; ++i)
        tabButtons[i].onClicked.push_back([this, i] { SelectTab(static_cast<std::int32_t>(i)); });
}

// Only the addresses of the services are kept, so they have to outlive their use here. The methods
// that use them test for null and so also work before this call.
void Collectible::Bind(Services bound) {
    graphic = &bound.graphic;
    sound = &bound.sound;
    notify = &bound.notify;
    setting = &bound.setting;
    cards = &bound.cards;
    storeNow = std::move(bound.storeNow);
    // The screen's buttons belong to these collectibles, which outlive the screen.
    graphic->SetCloser(GraphicGame::Dialog::Collectible, [this] { CloseCollectible(); });
}

// ---- The skins ------------------------------------------------------------------------------

const Collectible::Skin* Collectible::Find(SkinTYPE type, std::int32_t id) const {
    for (const auto& skin : skins)
        if (skin.skinTYPE == type && skin.skinID == id) return &skin;
    return nullptr;
}

std::int32_t& Collectible::EquippedId(SkinTYPE type) { return Worn(Property, type); }

std::int32_t Collectible::EquippedSkin(SkinTYPE type) const { return Worn(Property, type); }

// A missing list is created on first use with the worn skin in it, so the player always owns at
// least what is worn. The reference points into Property and allows adding to the list.
std::vector<std::int32_t>& Collectible::Owned(SkinTYPE type) {
    auto& owned = OwnedList(Property, type);
    if (!owned) owned = std::vector<std::int32_t>{EquippedSkin(type)};
    return *owned;
}

// The reading counterpart of Owned: it gives the same answer for a missing list, but as a copy and
// without creating one.
std::vector<std::int32_t> Collectible::UnlockedSkins(SkinTYPE type) const {
    const auto& owned = OwnedList(Property, type);
    return owned ? *owned : std::vector<std::int32_t>{EquippedSkin(type)};
}

bool Collectible::IsUnlocked(SkinTYPE type, std::int32_t id) const {
    const std::vector<std::int32_t> owned = UnlockedSkins(type);
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// The factor of the worn skin, or 0 when the catalogue has no such skin; Load replaces unknown
// ids, so that is not expected after loading.
float Collectible::GetSkinEffective(SkinTYPE type) const {
    const Skin* equipped = Find(type, EquippedSkin(type));
    return equipped ? equipped->effective : 0;
}

std::string Collectible::EquippedSkinName(SkinTYPE type) const {
    const Skin* equipped = Find(type, EquippedSkin(type));
    return equipped ? equipped->look : std::string{};
}

// Missing lists are filled in the save data too, and from the worn skin, so this has to come
// before the worn id is replaced below. The replacement touches only Property. No listener is
// told, so the figures have to be dressed separately.
void Collectible::Load(Database::Data& data) {
    auto& saved = data.collectible;
    if (!saved.minerUnlockSkin) saved.minerUnlockSkin = std::vector<std::int32_t>{saved.minerSkin};
    if (!saved.assistantUnlockSkin) saved.assistantUnlockSkin = std::vector<std::int32_t>{saved.assistantSkin};
    if (!saved.transporterUnlockSkin) saved.transporterUnlockSkin = std::vector<std::int32_t>{saved.transporterSkin};
    Property = saved;
    for (const SkinTYPE type : kKinds) {
        std::int32_t& worn = EquippedId(type);
        if (Find(type, worn)) continue;
        engine::Log(engine::LogLevel::Warning,
                    fmt::format("the saved {} skin {} is not in the skin catalogue; the {} wears the default skin",
                                SkinKindKey(type), worn, SkinKindKey(type)));
        // `worn` refers into Property, so the log above has to read the old id first. A saved skin
        // 7 that is unknown and has no list ends as worn 0 with the list 7, 0: the unknown id
        // stays owned.
        worn = 0;
        if (!IsUnlocked(type, 0)) Owned(type).push_back(0);
    }
}

// An unknown id keeps the look the figure has, yet the reset is still counted.
void Collectible::Dress(SkinTYPE type, std::int32_t id, engine::Figure& figure) const {
    if (const Skin* skin = Find(type, id)) figure.skin = skin->look;
    ++figure.poseResets;
}

void Collectible::Equip(SkinTYPE type, std::int32_t id) {
    // Stored before the listeners run, so one that asks for EquippedSkin gets the new id. Nothing
    // is checked or saved here; SelectSkin does both.
    EquippedId(type) = id;
    switch (type) {
    case SkinTYPE::Miner:
        for (const auto& listener : changeMinerSkin)
            listener(id);
        break;
    case SkinTYPE::Assistant:
        if (changeAssistantSkin) changeAssistantSkin(id);
        break;
    case SkinTYPE::Transporter:
        for (const auto& listener : changeTransporterSkin)
            listener(id);
        break;
    }
}

// The checks run from unknown to locked to already worn, and only a real change plays the equip
// sound and saves. The save comes last so that it holds the new skin.
Collectible::SelectOutcome Collectible::SelectSkin(SkinTYPE type, std::int32_t id) {
    if (!Find(type, id)) return SelectOutcome::NoSuchSkin;
    if (!IsUnlocked(type, id)) {
        if (notify) notify->ShowNotification(std::string(Constant::thisItemHasBeenNotUnlocked));
        if (sound) sound->Play(Constant::notification);
        return SelectOutcome::Locked;
    }
    if (EquippedSkin(type) == id) return SelectOutcome::AlreadyEquipped;
    Equip(type, id);
    if (sound) sound->Play(Constant::equip);
    StoreNow();
    return SelectOutcome::Equipped;
}

Collectible::UnlockOutcome Collectible::Unlock(SkinTYPE type, std::int32_t id) {
    if (!Find(type, id)) return UnlockOutcome::NoSuchSkin;
    if (IsUnlocked(type, id)) return UnlockOutcome::AlreadyOwned;
    // Goes through Owned, so a missing list first gets the worn skin and the new one joins it.
    // Unlocking does not put the skin on.
    Owned(type).push_back(id);
    StoreNow();
    return UnlockOutcome::Unlocked;
}

Collectible::UnlockOutcome Collectible::UnlockSkin(SkinTYPE type, float effective) {
    // The factor is compared exactly, so it has to be the very value the catalogue holds. The
    // first match in catalogue order decides the outcome.
    for (const auto& skin : skins)
        if (skin.skinTYPE == type && skin.effective == effective) return Unlock(type, skin.skinID);
    return UnlockOutcome::NoSuchSkin;
}

void Collectible::StoreNow() const {
    if (storeNow) storeNow();
}

// ---- The screen -----------------------------------------------------------------------------

bool Collectible::IsOpen() const { return graphic && graphic->IsShown(GraphicGame::Dialog::Collectible); }

void Collectible::OpenCollectible(std::int32_t tabIndex) {
    if (!graphic || IsOpen()) return;
    graphic->ShowPopup(true, GraphicGame::Dialog::Collectible);
    // A tab out of range opens the first one. SelectTab alone would ignore it and leave the tab of
    // the last visit.
    SelectTab(tabIndex >= 0 && tabIndex < static_cast<std::int32_t>(kTabCount) ? tabIndex : 0);
    if (sound) sound->Play(Constant::popup);
}

void Collectible::CloseCollectible() {
    if (graphic) graphic->ShowPopup(false, GraphicGame::Dialog::Collectible);
}

void Collectible::SelectTab(std::int32_t index) {
    if (index >= 0 && index < static_cast<std::int32_t>(kTabCount)) currentTab = index;
}

std::vector<Collectible::SkinTile> Collectible::Tiles(SkinTYPE type) const {
    std::vector<SkinTile> tiles;
    const std::int32_t worn = EquippedSkin(type);
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const Skin& skin = skins[i];
        if (skin.skinTYPE != type) continue;
        SkinTile& tile = tiles.emplace_back();
        // The place in the whole catalogue, not among this kind's tiles, so it also finds the
        // skin's button in skinButtons.
        tile.index = i;
        tile.unlocked = IsUnlocked(type, skin.skinID);
        tile.equipped = skin.skinID == worn;
        tile.effectiveText = fmt::format("{}{}", Constant::x, skin.effective);
        // Worn is tested first, since a worn skin is normally unlocked as well and would otherwise
        // offer to be equipped again.
        tile.stateText = tile.equipped ? kEquipped : tile.unlocked ? Constant::equip : kLocked;
    }
    return tiles;
}

// ---- The cards ------------------------------------------------------------------------------

std::string Collectible::HiredText() const {
    std::size_t hired = 0;
    if (cards)
        hired = static_cast<std::size_t>(
            std::count_if(cards->begin(), cards->end(), [](const ManagerCard& card) { return card.level > 0; }));
    // Every super manager the balance has values for can be collected.
    std::set<Skill> superManagers;
    // The profiles hold an entry per skill and level, so the set counts each skill once: 3 skills
    // with 5 levels each give 3, not 15.
    if (setting)
        for (const auto& profile : setting->superManagerConfig.superManagerProfile)
            superManagers.insert(profile.skill);
    return fmt::format("{}{}{}{}", Constant::hired, hired, Constant::per, superManagers.size());
}

std::vector<Collectible::CardRow> Collectible::CardRows() const {
    std::vector<CardRow> rows;
    if (!cards || !setting) return rows;
    rows.reserve(cards->size());
    for (const ManagerCard& card : *cards)
        rows.push_back(Row(card));
    return rows;
}

Collectible::CardRow Collectible::Row(const ManagerCard& card) const {
    const Setting::SuperManagerConfig& config = setting->superManagerConfig;
    CardRow row;
    row.card = card;
    row.enabled = card.level > 0;
    row.levelText = fmt::format("{}{}", Constant::levelSpace, card.level);
    row.positionText = PositionText(card.position);
    // At the top level there is no next price to look up, so the bar is simply full.
    if (card.level >= config.maxLevel) {
        row.countText = Constant::max;
        row.barWidth = kCardBarWidth;
    } else {
        // The price is listed under the level it leads to: a card at level 2 looks for the entry
        // of level 3. Without one, `need` stays 0.
        std::int32_t need = 0;
        for (const auto& entry : config.superManagerCard) {
            if (entry.level != card.level + 1) continue;
            need = entry.cards;
            break;
        }
        row.countText = fmt::format("{}{}{}", card.leftCard, Constant::per, need);
        // A level the balance gives no price for counts as reached by any copy at all.
        const double progress = need > 0 ? static_cast<double>(card.leftCard) / need : (card.leftCard > 0 ? 1 : 0);
        // With 3 of 10 copies the bar takes 0.3 of its full width, but no less than the minimum;
        // 12 of 10 stops at full width. No copies at all gives 0 rather than the minimum.
        row.barWidth =
            progress <= 0
                ? 0
                : static_cast<float>(std::clamp(progress * kCardBarWidth, static_cast<double>(kCardBarMinWidth),
                                                static_cast<double>(kCardBarWidth)));
    }
    // A super manager not hired yet is shown at the strength its first level brings.
    const std::int32_t level = card.level > 0 ? card.level : 1;
    std::int32_t e = 0;
    // Both skill and level have to match. Without a match the strength stays 0, and the skills
    // whose line names a strength show that 0.
    for (const auto& profile : config.superManagerProfile) {
        if (profile.skill != card.skill || profile.level != level) continue;
        e = profile.effective;
        break;
    }
    row.skillText = CardSkillText(card.skill, e);
    return row;
}
