#pragma once
// The worker skins and the collectibles screen: which skin each kind of worker wears, which ones
// the player owns, how much each multiplies its wearer's work, and the screen with a tab per kind
// of worker and one with the super manager cards. Workers listen for skin changes to dress anew.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"
#include "core/SavedPiece.h"
#include "engine/SceneObjects.h"
#include "features/SkinCatalogue.h"
#include "ui/GUIButton.h"
#include "ui/WorkerLooks.h"

class GraphicGame;
class Notify;
class Sound;
struct Setting;

// The code's Collectible is the skins and cards the player collects.
class Collectible final : public WorkerLooks, public SavedPiece {
public:
    using Properties = CollectibleProperties;
    using Skin = SkinData;

    // The screen's tabs, left to right: one per kind of worker, numbered as its SkinTYPE, then the
    // cards.
    static constexpr std::int32_t kCardTab = 3;
    static constexpr std::size_t kTabCount = 4;
    static constexpr std::array<SkinTYPE, 3> kKinds{SkinTYPE::Miner, SkinTYPE::Assistant, SkinTYPE::Transporter};
    // A card's progress bar, full and at its least once it has any progress, and its height.
    static constexpr float kCardBarWidth = 132;
    static constexpr float kCardBarMinWidth = 28;
    static constexpr float kCardBarHeight = 28;

    // What became of the player's choice of a skin.
    enum class SelectOutcome {
        Equipped,
        // The worker wears it already: nothing happens.
        AlreadyEquipped,
        // Not owned: the player is told, nothing changes.
        Locked,
        // No skin of that number in the catalogue.
        NoSuchSkin,
    };
    enum class UnlockOutcome { Unlocked, AlreadyOwned, NoSuchSkin };

    // What the screen reaches in its scene; all of it outlives every use of the collectibles.
    struct Services {
        GraphicGame& graphic;
        Sound& sound;
        Notify& notify;
        const Setting& setting;
        // The roster's super manager cards, shared by every mine.
        const std::vector<ManagerCard>& cards;
        // Writes the game to the store now: an equipped or unlocked skin must never be lost.
        std::function<void()> storeNow;
    };

    // One skin as its tile on the screen shows it.
    struct SkinTile {
        // Its place in Skins(), and the button the tile taps.
        std::size_t index = 0;
        bool unlocked = false;
        bool equipped = false;
        // "x1.5": what the skin multiplies.
        std::string effectiveText;
        // "Equipped", "Equip" or "Locked".
        std::string stateText;
    };

    // One super manager card as the card tab shows it.
    struct CardRow {
        ManagerCard card;
        std::string levelText;
        // Copies held of those the next level needs ("3/10"), or "Max".
        std::string countText;
        std::string skillText;
        std::string positionText;
        // Out of kCardBarWidth.
        float barWidth = 0;
        float barHeight = kCardBarHeight;
        // The super manager is hired (its card is at level 1 or more).
        bool enabled = false;
    };

    // The skins of `catalogue`, or without one the catalogue the game was built with.
    explicit Collectible(const SkinCatalogue* catalogue = nullptr);
    // The buttons' handlers point at these collectibles.
    Collectible(const Collectible&) = delete;
    Collectible& operator=(const Collectible&) = delete;
    ~Collectible() override = default;

    // Done once by the main mine's scene; until then there is no screen, no notice and no store,
    // only the skins.
    void Bind(Services bound);

    Properties Property;

    // The skins are the game's, shared by every mine. An older save without the owned-skin lists
    // gets them (each kind owns the skin it wears); a worn skin the catalogue no longer has is
    // swapped for the default one, which would otherwise carry nothing.
    void Load(Database::Data& data) override;
    void Save(Database::Data& data) const override { data.collectible = Property; }

    // WorkerLooks: the multiplier of the equipped skin of that kind, 0 when the catalogue has no
    // entry for it, and its look.
    float GetSkinEffective(SkinTYPE type) const override;
    std::string EquippedSkinName(SkinTYPE type) const override;

    const SkinCatalogue& Skins() const { return skins; }
    // The catalogue's skin of that kind and number, or nullptr.
    const Skin* Find(SkinTYPE type, std::int32_t id) const;
    std::int32_t EquippedSkin(SkinTYPE type) const;
    // The owned skins of a kind, in the order they were unlocked.
    std::vector<std::int32_t> UnlockedSkins(SkinTYPE type) const;
    bool IsUnlocked(SkinTYPE type, std::int32_t id) const;

    // A worker of that kind puts on skin `id`: the skin's look when the catalogue has it (else the
    // look it wears stays), and its pose starts over.
    void Dress(SkinTYPE type, std::int32_t id, engine::Figure& figure) const;
    // Puts skin `id` on every worker of that kind, whether owned or not: the choice as loaded, and
    // the stations' own tests. The player's way is SelectSkin.
    void Equip(SkinTYPE type, std::int32_t id);
    // The player picks a skin on the screen: an owned one is equipped for every mine at once, and
    // the game is stored; a locked one gets "This item has been not unlocked.".
    SelectOutcome SelectSkin(SkinTYPE type, std::int32_t id);
    SelectOutcome SelectMinerSkin(std::int32_t id) { return SelectSkin(SkinTYPE::Miner, id); }
    SelectOutcome SelectAssistantSkin(std::int32_t id) { return SelectSkin(SkinTYPE::Assistant, id); }
    SelectOutcome SelectTransporterSkin(std::int32_t id) { return SelectSkin(SkinTYPE::Transporter, id); }
    // Gives the player skin `id` of that kind, once; the game is stored. Its tile opens at once.
    UnlockOutcome Unlock(SkinTYPE type, std::int32_t id);
    // The skill tower's floor that unlocks the skin of that kind with multiplier `effective`;
    // a multiplier the catalogue does not have unlocks nothing.
    UnlockOutcome UnlockSkin(SkinTYPE type, float effective);

    // The screen. Opening it while it is open does nothing; a tab out of range opens the first.
    void OpenCollectible(std::int32_t tabIndex);
    void CloseCollectible();
    void SelectTab(std::int32_t index);
    bool IsOpen() const;
    std::int32_t CurrentTab() const { return currentTab; }

    // The tiles of a kind's tab, in catalogue order.
    std::vector<SkinTile> Tiles(SkinTYPE type) const;
    // The card tab: "Hired: " with the hired super managers of all there are, then a row per card
    // the player holds, in the order they came.
    std::string HiredText() const;
    std::vector<CardRow> CardRows() const;
    GUIButton& SkinButton(std::size_t index) { return skinButtons[index]; }

    // The main screen's button that opens the screen, its close cross and the tab buttons.
    GUIButton openButton;
    GUIButton closeButton;
    std::array<GUIButton, kTabCount> tabButtons;

    // Every miner and transporter listens; the elevator's operator is the one assistant.
    std::vector<std::function<void(std::int32_t)>> changeMinerSkin;
    std::vector<std::function<void(std::int32_t)>> changeTransporterSkin;
    std::function<void(std::int32_t)> changeAssistantSkin;

private:
    std::int32_t& EquippedId(SkinTYPE type);
    std::vector<std::int32_t>& Owned(SkinTYPE type);
    CardRow Row(const ManagerCard& card) const;
    void StoreNow() const;

    SkinCatalogue skins;
    // One per skin of the catalogue, in its order.
    std::vector<GUIButton> skinButtons;
    std::int32_t currentTab = 0;

    GraphicGame* graphic = nullptr;
    Sound* sound = nullptr;
    Notify* notify = nullptr;
    const Setting* setting = nullptr;
    const std::vector<ManagerCard>* cards = nullptr;
    std::function<void()> storeNow;
};
