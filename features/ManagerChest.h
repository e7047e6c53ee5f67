#pragma once
// The manager chests: the chest popup that sells the small and the medium chest for super cash,
// the draw of a chest's cards from the pool of super skills with its same-card guarantee, and the
// opening show that lists every drawn card with its new level and progress.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Records.h"
#include "core/Setting.h"
#include "engine/SceneObjects.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "ui/GUIButton.h"

namespace engine {
class Random;
} // namespace engine

class GraphicGame;
class Notify;
class Sound;
class Wallet;

// The code's Gacha is the manager chest. A chest is paid for, drawn and given, and the game stored,
// all before its show begins: closing the show, or the game, early loses nothing.
class ManagerChest {
public:
    // The two chests, by the index the shop's buttons buy them with.
    enum class Kind : std::int32_t { Small = 0, Medium = 1 };
    static constexpr std::size_t kKindCount = 2;
    // A chest never holds more different skills than this, so the show has this many places.
    static constexpr std::size_t kSlotCount = 9;
    // A card's progress bar: full width, height, and the least width it shows once it holds a copy.
    static constexpr float kBarWidth = 100;
    static constexpr float kBarHeight = 28;
    static constexpr float kMinBarWidth = 28;
    // How analytics names each chest.
    static constexpr std::array<std::string_view, kKindCount> boxIds{"boxRandom5Card", "boxRandom25Card"};

    // What the chest reaches in its scene; everything outlives it.
    struct Services {
        engine::Scheduler& scheduler;
        // The scene's draws, so a seeded game opens the same chests.
        engine::Random& random;
        const Setting& setting;
        GraphicGame& graphic;
        Sound& sound;
        Notify& notify;
        // The mine's currencies: the chests cost super cash.
        Wallet& wallet;
        // The player's cards, and the roster that takes a drawn card in and levels the cards up.
        const std::vector<ManagerCard>& cards;
        std::function<void(const ManagerCard&)> addManagerCard;
        // The scene's yes/no question.
        std::function<void(std::function<void()> action, std::string text)> showConfirm;
        // Writes the game to the store at once.
        std::function<void()> storeNow;
    };

    // What became of a press on a chest's buy button.
    enum class BuyOutcome {
        // The player is asked; a yes buys.
        Asked,
        NotEnoughSuperCash,
        // Neither the small nor the medium chest.
        NoSuchChest,
        // The chest is not bound to a scene.
        Unbound,
    };

    // What the chest popup shows: the two chests on offer, or the opening of the chest bought.
    enum class Screen { Closed, Offer, Show };
    // The opening show, step by step.
    enum class Phase { None, Waiting, ZoomIn, Opening, ZoomOut, Dealing, Done };

    // One chest of the offer.
    struct Offer {
        engine::Label price;
        // How many cards it holds, and how many of them are of one skill.
        engine::Label cards;
        GUIButton buyButton;
    };

    // One place of the show: a drawn card with the player's card of that skill after the chest.
    struct Slot {
        // The place holds a card of this chest, and the card has been dealt face up.
        bool shown = false;
        bool dealt = false;
        // The game time it was dealt at, for the front-end's turn of the card.
        double dealtAt = 0;
        Skill skill = Skill::UpgradeCost;
        // "+3", "Level 1", and "3/10" or "Max".
        engine::Label cardCount;
        engine::Label cardLevel;
        engine::Label cardProcess;
        float barWidth = 0;
        float barHeight = kBarHeight;
        std::string managerAvatar;
        // The chest raised the card's level.
        bool levelUp = false;
    };

    ManagerChest();
    // Stops the show and gives the screen its closer back.
    ~ManagerChest();
    // The buttons' handlers and the show point at this chest.
    ManagerChest(const ManagerChest&) = delete;
    ManagerChest& operator=(const ManagerChest&) = delete;

    // Done once by the scene; until then nothing opens, is bought or shown.
    void Bind(Services bound);

    // Opens the chest popup on the offer of both chests.
    void OpenChestPopup();
    // A chest's buy button (0 small, 1 medium; the shop's buttons too): "Not enough super cash."
    // when short, otherwise the question whether to buy; a yes pays, draws, gives the cards,
    // stores the game and starts the show.
    BuyOutcome BuyBox(std::int32_t index);
    // Draws a chest of `total` cards, `same` of them of one skill, into the drawn set.
    void RandomCard(std::int32_t total, std::int32_t same);
    // Gives the drawn set to the roster, fills the show's places and starts the show (hiding the
    // shop while it plays, when the chest was bought there).
    void Apply();
    // The show's close button: back to the offer, or to the shop the chest was bought in.
    void CloseShow();
    // Ends the show and closes the popup (a chest bought in the shop shows the shop again).
    void CloseGachaPopup();

    // A chest of `total` cards drawn from `pool`: first `same` cards of one skill, then one card at
    // a time, each uniform over the pool; a chest holds at most kSlotCount different skills (a
    // draw that would add another is drawn again). Every card is of level 0 with `addCard` and
    // `leftCard` its count in the chest, and the station of its super manager.
    static std::vector<ManagerCard> Draw(const std::vector<Skill>& pool, std::int32_t total, std::int32_t same,
                                         engine::Random& random);

    std::int32_t Price(Kind kind) const;
    std::int32_t MaxCard(Kind kind) const;
    std::int32_t SameCard(Kind kind) const;
    // The cards of the last chest, in the order they were drawn.
    const std::vector<ManagerCard>& ManagerCards() const { return managerCards; }
    Screen CurrentScreen() const { return screen; }
    Phase CurrentPhase() const { return phase; }
    // Game seconds since the show began; 0 without one.
    double ShowTime() const;

    // What the front-end draws.
    std::array<Offer, kKindCount> offers;
    GUIButton closeButton;
    std::array<Slot, kSlotCount> properties;
    // The show's camera move ("Chest Zoom In", "Chest Zoom Out"), whether the camera looks in
    // perspective, the chest's animation trigger ("Active", "Deactive"), the shine behind the
    // cards, the cards' object with its clip ("Open Card"), and the close button at its end.
    std::string cameraEffect;
    bool perspective = false;
    std::string chestTrigger;
    engine::Transform shineEffect{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    engine::Transform openCard{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    std::string openCardClip;
    GUIButton showCloseButton;
    engine::Transform showCloseButtonView{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};

private:
    // Where the player goes when the show closes.
    enum class Origin { None, Offer, Shop };

    void Buy(Kind kind);
    void FillSlots();
    void ShowOffer();
    void StopShow();
    engine::Sequence Show();

    std::optional<Services> services;
    std::vector<ManagerCard> managerCards;
    Screen screen = Screen::Closed;
    Phase phase = Phase::None;
    Origin origin = Origin::None;
    double showStarted = 0;
    // Last: the show ends before anything it uses.
    engine::SequenceHandle show;
};
