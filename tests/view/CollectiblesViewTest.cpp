/*
 * Opens the collection screen over a running mine, goes through its tabs and equips skins by
 * tapping them. Node ids are built from the kind's key and the skin's number, and the expected
 * texts and pictures are mostly read from the Collectible object the screen draws. What is
 * equipped must also reach the store and the miners in the mine, so the tests look beyond the
 * screen itself.
 */
#include "view/CollectiblesView.h"

#include <string>

#include <gtest/gtest.h>

#include "features/Collectible.h"
#include "game/GameScene.h"
#include "mine/Manager.h"
#include "support/StageHarness.h"

namespace {

using testing_support::StageHarness;

// The main mine with every overlay of the window over it, tapped the way the window taps it.
class CollectiblesViewTest : public StageHarness {
protected:
    // One shaft is enough here; its miners are what shows an equipped skin in the mine.
    void SetUp() override {
        Database::Data data;
        data.Initialize();
        data.cash = 1000;
        data.mine.resize(1);
        data.mine[0].Initialize();
        OpenGame(data, {.shafts = 1});
    }
    Collectible& Skins() { return h.Scene().collectible; }
};

TEST_F(CollectiblesViewTest, TheHudButtonOpensTheSkinsOfEachKindAndTheCards) {
    ASSERT_TRUE(Has("collectibles.open"));
    TapOn("collectibles.open");
    EXPECT_TRUE(Skins().IsOpen());
    EXPECT_TRUE(stage.Modal());
    // The button that opened the screen disappears while the screen is up and comes back when it
    // closes.
    EXPECT_FALSE(Has("collectibles.open"));
    EXPECT_FALSE(Has("hud.overview")) << "the HUD waits under the screen";
    EXPECT_EQ(Node("collectibles.title").text, "Collection");

    // Each tab shows its kind's skins, each drawn in its own look, the locked ones padlocked.
    for (const SkinTYPE type : Collectible::kKinds) {
        const std::string kind(SkinKindKey(type));
        SCOPED_TRACE(kind);
        // A skin tab is numbered by the value of its kind, so the id comes straight from the enum.
        TapOn("collectibles.tab." + std::to_string(static_cast<int>(type)));
        for (const auto& skin : Skins().Skins()) {
            if (skin.skinTYPE != type) continue;
            const std::string id = "collectibles." + kind + "." + std::to_string(skin.skinID);
            EXPECT_EQ(Node(id + ".figure").picture, skin.look);
            EXPECT_EQ(Node(id + ".name").text, skin.name);
            // In a new game skin 0 of each kind is owned and equipped and the others are locked,
            // so every skin shows either the padlock or the equipped mark, never both.
            EXPECT_EQ(Has(id + ".lock"), skin.skinID != 0);
            EXPECT_EQ(Has(id + ".equippedMark"), skin.skinID == 0);
            EXPECT_EQ(Node(id + ".state").text, skin.skinID == 0 ? "Equipped" : "Locked");
        }
    }

    // This tab holds the manager cards instead of skins.
    TapOn("collectibles.tab.3");
    EXPECT_TRUE(Has("collectibles.noCards"));
    // Put straight into the roster, so the frame after it is needed before the row takes the place
    // of the "no cards" note.
    h.Scene().manager.Cards.push_back({Skill::MiningSpeed, 1, 2, 2, Position::MineShaft});
    Frame();
    EXPECT_FALSE(Has("collectibles.noCards"));
    // The skins of the earlier tabs must be gone, not merely covered.
    EXPECT_FALSE(Has("collectibles.miner.0"));
    EXPECT_EQ(Node("collectibles.hired").text, Skins().HiredText());
    const Collectible::CardRow row = Skins().CardRows().at(0);
    EXPECT_EQ(Node("collectibles.card.0.level").text, "Level 1");
    EXPECT_EQ(Node("collectibles.card.0.count").text, row.countText);
    EXPECT_EQ(Node("collectibles.card.0.skill").text, row.skillText);
    EXPECT_EQ(Node("collectibles.card.0.position").text, "Mine Shaft");
    // The row gives its bar in pixels; the node wants the filled fraction of the full width.
    EXPECT_FLOAT_EQ(Node("collectibles.card.0.bar").fill, row.barWidth / Collectible::kCardBarWidth);

    TapOn("collectibles.close");
    EXPECT_FALSE(Skins().IsOpen());
    EXPECT_TRUE(Has("collectibles.open"));
}

TEST_F(CollectiblesViewTest, TappingASkinEquipsItInTheMineOrSaysItIsLocked) {
    Skins().Unlock(SkinTYPE::Miner, 2);
    TapOn("collectibles.open");
    // Taken after the unlock and the opening tap, so writes made by those cannot be mistaken for
    // writes of the taps below.
    const std::size_t writes = h.store.WriteCount();

    // Skin 1 is still locked: the tap brings up a notice, leaves skin 0 equipped and writes
    // nothing to the store.
    TapOn("collectibles.miner.1");
    EXPECT_EQ(h.Scene().notify.label.text, "This item has been not unlocked.");
    EXPECT_EQ(Skins().EquippedSkin(SkinTYPE::Miner), 0);
    EXPECT_EQ(h.store.WriteCount(), writes);

    TapOn("collectibles.miner.2");
    EXPECT_EQ(Skins().EquippedSkin(SkinTYPE::Miner), 2);
    // The choice is saved at the tap, without waiting for the screen to close.
    EXPECT_GT(h.store.WriteCount(), writes);
    EXPECT_EQ(Node("collectibles.miner.2.state").text, "Equipped");
    EXPECT_TRUE(Has("collectibles.miner.2.equippedMark"));
    // Only one skin of a kind is equipped at a time, so the mark has to leave skin 0.
    EXPECT_FALSE(Has("collectibles.miner.0.equippedMark"));

    // The miners in the mine wear it.
    TapOn("collectibles.close");
    EXPECT_EQ(Node("shaft.0.miner.0").picture, "miner1Legend");
}

TEST_F(CollectiblesViewTest, TheButtonWaitsWhileAnotherPopupHoldsTheScreen) {
    h.Game().SettingDisplay();
    // The settings are opened and closed by direct calls, so each change needs its own frame
    // before the button is looked for.
    Frame();
    EXPECT_FALSE(Has("collectibles.open"));
    h.Game().CloseSettingPopup();
    Frame();
    EXPECT_TRUE(Has("collectibles.open"));
}

} // namespace
