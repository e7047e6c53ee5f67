/*
 * Plays a first run, quits it, copies its store into a second harness and checks what the new run
 * takes up from it. One test does this for the number notation, the volumes and the music switch,
 * the other for the play statistics. Quit has to come before CopyStore so that whatever is written
 * on leaving is part of the copy. The store copy is the sole link between the two harnesses, and
 * the first is destroyed before the second is built.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "engine/MemoryStore.h"
#include "features/Statistics.h"
#include "game/Controller.h"
#include "game/GameScene.h"
#include "support/GameHarness.h"

namespace {

using testing_support::GameHarness;

// What a restart finds: everything the last run stored.
void CopyStore(const engine::KeyValueStore& from, engine::KeyValueStore& to) {
    // Each key is tried as a number first and as text after that; a key that reads as neither is
    // left out without an error.
    for (const std::string& key : from.Keys()) {
        if (auto number = from.GetInt(key)) {
            to.SetInt(key, *number);
        } else if (auto text = from.GetText(key)) {
            to.SetText(key, *text);
        }
    }
}

void Press(GUIButton& button, int times = 1) {
    for (int i = 0; i < times; ++i)
        button.Click(false);
}

TEST(PreferencesTest, TheSettingsSurviveARestartAndApplyAtOnce) {
    engine::MemoryStore kept;
    {
        GameHarness first;
        first.store.SetInt("Tutorial", 100);
        Controller& game = first.StartGame();
        game.SetCash(1e6);
        game.UnlockMineShaftWithCash();
        game.UnlockMineShaftWithCash();
        auto& settings = first.Scene().graphic.settingPopup;
        ASSERT_EQ(first.Scene().graphic.mainScreen.cash.text, Utilities::FormatCash(first.Game().GetCash()));
        // The price must be long enough to carry a suffix, or the label would not show whether the
        // notation changed.
        ASSERT_EQ(game.unlockPriceLabel.text.back(), 'K');
        Press(settings.notationButton, 2);
        // The cash label is written again at once in the new notation, not at the next earning.
        EXPECT_EQ(first.Scene().graphic.mainScreen.cash.text, Utilities::FormatCash(first.Game().GetCash()));
        EXPECT_NE(first.Scene().graphic.mainScreen.cash.text.find("E+"), std::string::npos);
        // So is the next shaft's price, which changes only when a shaft is bought.
        EXPECT_EQ(first.Game().unlockPriceLabel.text,
                  Utilities::FormatCash(first.Scene().model.GetMineShaftPriceWithCash(2)));
        // The volumes stop at their ends however often pressed.
        Press(settings.musicVolumeDown, 3);
        Press(settings.soundVolumeUp, 4);
        Press(settings.soundVolumeDown, 14);
        // Pressed last on purpose: the check below looks at the latest audio call, which must be
        // the mute.
        Press(settings.musicButton); // the switch keeps its own key and meaning
        EXPECT_EQ(settings.notationLabel.text, "Numbers\nEngineering");
        // Engineering notation keeps the exponent a multiple of three: 12345 is 12.3 times ten to
        // the third.
        EXPECT_EQ(Utilities::FormatCash(12345), "12.3E+3");
        EXPECT_EQ(first.audio.calls.back(), (engine::RecordingAudioPlayer::Call{"muteMusic", "", 0, true}));
        first.app.Quit();
        CopyStore(first.store, kept);
    }

    GameHarness second;
    CopyStore(kept, second.store);
    second.StartGame();
    GameScene& scene = second.Scene();
    EXPECT_EQ(scene.preferences.GetNotation(), Notation::Engineering);
    EXPECT_EQ(scene.graphic.settingPopup.notationLabel.text, "Numbers\nEngineering");
    EXPECT_EQ(Utilities::FormatCash(12345), "12.3E+3");
    EXPECT_EQ(scene.sound.MusicVolume(), 70);
    EXPECT_EQ(scene.sound.SoundVolume(), 0);
    EXPECT_TRUE(scene.sound.IsMusicMuted());
    EXPECT_EQ(second.store.GetInt("MusicCheck", 0), 1);
    // The music starts at the stored volume; effects play at it.
    bool musicAt70 = false;
    // Each music call overwrites the flag, so the last one decides. Volumes are stored as
    // percentages and reach the player as fractions, 70 as 0.7, hence the tolerance.
    for (const auto& call : second.audio.calls)
        if (call.what == "music") musicAt70 = std::abs(call.volume - 0.7F) < 1e-6F;
    EXPECT_TRUE(musicAt70);
    scene.sound.SetSoundVolume(50);
    scene.sound.Play("Cash");
    EXPECT_FLOAT_EQ(second.audio.calls.back().volume, 0.5F);
    // A value above the range is cut to 100, which the player receives as 1.0.
    scene.sound.SetMusicVolume(250);
    EXPECT_EQ(second.audio.calls.back(), (engine::RecordingAudioPlayer::Call{"musicVolume", "", 1.0F, false}));
}

TEST(PreferencesTest, ThePlayIsCountedAndTheRecordSurvivesARestart) {
    engine::MemoryStore kept;
    Statistics::Properties played;
    {
        GameHarness first;
        first.store.SetInt("Tutorial", 100);
        Controller& game = first.StartGame();
        const Statistics& statistics = first.Scene().statistics;
        // The starting cash put back into the wallet is no earning.
        EXPECT_EQ(statistics.Property().cashEarned, 0);
        // SetCash adds to the wallet, so this counts as 5000 earned. The two shafts bought from it
        // do not lower that count.
        game.SetCash(5000);
        game.UnlockMineShaftWithCash();
        game.UnlockMineShaftWithCash();
        game.GetManagerProfile(Position::Elevator, false);
        game.showRewardedVideo = [](std::function<void()> onRewarded, std::function<void()> onFailed) {
            onRewarded();
            onFailed = nullptr;
        };
        game.ShowReward([] {}, [] {});
        game.showRewardedVideo = [](std::function<void()>, std::function<void()> onFailed) { onFailed(); };
        game.ShowReward([] {}, [] {});
        first.RunSeconds(2);
        // Copied by value because the statistics belong to a scene that is gone when the second
        // run is compared with them.
        played = statistics.Property();
        EXPECT_EQ(played.cashEarned, 5000);
        EXPECT_EQ(played.shaftsBought, 2);
        EXPECT_EQ(played.managersHired, 1);
        EXPECT_EQ(played.videosWatched, 1);
        EXPECT_GT(played.playSeconds, 1.9);
        first.app.Quit();
        CopyStore(first.store, kept);
    }

    GameHarness second;
    CopyStore(kept, second.store);
    second.StartGame();
    const Statistics::Properties loaded = second.Scene().statistics.Property();
    // The shafts the save builds again are not bought again.
    EXPECT_EQ(loaded.shaftsBought, 2);
    EXPECT_EQ(loaded.managersHired, 1);
    EXPECT_EQ(loaded.videosWatched, 1);
    // At least, not exactly: the copy was taken before Quit, and time and cash may still have been
    // added after it.
    EXPECT_GE(loaded.playSeconds, played.playSeconds);
    EXPECT_GE(loaded.cashEarned, 5000);
}

} // namespace
