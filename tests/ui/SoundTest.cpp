/*
 * Drives the mute switches and clip playback against an in-memory store and a player that records
 * its calls, so the checks read back stored flags and recorded calls instead of listening for
 * anything. The store is the only link between one Sound and the next, which is how the restart is
 * played out. Store and player are declared before the Sound built on them, so they are destroyed
 * after it.
 */
#include "ui/Sound.h"

#include <gtest/gtest.h>

#include "engine/AudioPlayer.h"
#include "engine/MemoryStore.h"

namespace {

using Call = engine::RecordingAudioPlayer::Call;

TEST(SoundTest, FreshInstallIsAudibleAndMutingSurvivesARestart) {
    engine::MemoryStore store;
    engine::RecordingAudioPlayer player;
    {
        Sound sound(store, player);
        sound.Start();
        EXPECT_FALSE(sound.IsMusicMuted());
        EXPECT_FALSE(sound.IsSoundMuted());
        sound.MuteMusic();
        sound.MuteSound();
        EXPECT_EQ(store.GetInt("MusicCheck"), 1);
        EXPECT_EQ(store.GetInt("SoundCheck"), 1);
    }
    // A second, untouched player: mute flags found on it can only have been set by the second
    // Sound from what the store kept.
    engine::RecordingAudioPlayer restarted;
    Sound sound(store, restarted);
    bool musicHeard = false;
    // Set before Start, because the stored mute is expected to be announced during Start.
    sound.onMuteMusic = [&](bool muted) { musicHeard = muted; };
    sound.Start();
    EXPECT_TRUE(sound.IsMusicMuted());
    EXPECT_TRUE(sound.IsSoundMuted());
    EXPECT_TRUE(musicHeard);
    EXPECT_TRUE(restarted.musicMuted && restarted.effectsMuted);

    // The call is a toggle: the one that stored 1 in the first run stores 0 here.
    sound.MuteMusic();
    EXPECT_FALSE(sound.IsMusicMuted());
    EXPECT_EQ(store.GetInt("MusicCheck"), 0);
}

TEST(SoundTest, PlayOverlapsAndStopCutsTheWholeEffectsPlayer) {
    engine::MemoryStore store;
    engine::RecordingAudioPlayer player;
    Sound sound(store, player, {{0.5F, "Upgrade"}, {0.8F, "RockFalling"}});
    sound.Play("Upgrade");
    sound.Play("RockFalling");
    sound.Play("upgrade"); // names compare exactly
    sound.Play("Missing");
    sound.Stop("Missing");
    sound.Stop("RockFalling");
    // Six calls leave three records, since the wrongly cased name and both uses of "Missing" reach
    // no player. The stop record carries no clip name, as it cuts all effects at once.
    std::vector<Call> expected{
        {"effect", "Upgrade", 0.5F, false}, {"effect", "RockFalling", 0.8F, false}, {"stop", "", 0, false}};
    EXPECT_EQ(player.calls, expected);
}

TEST(SoundTest, InstanceFollowsTheLiveObject) {
    engine::MemoryStore store;
    engine::RecordingAudioPlayer player;
    {
        Sound sound(store, player);
        EXPECT_EQ(Sound::instance, &sound);
    }
    EXPECT_EQ(Sound::instance, nullptr);
}

TEST(SoundTest, EveryGameClipIsKnown) {
    engine::MemoryStore store;
    engine::RecordingAudioPlayer player;
    Sound sound(store, player);
    for (const char* clip : {"Notification", "Popup", "Upgrade", "Bonus", "Boost", "Collect", "Cash", "Explosion",
                             "Paper", "Rewarded", "Purchased", "Card Deal", "Card Reward", "Build", "RockFalling"}) {
        // Emptied for each clip, so a count of one speaks for this clip alone.
        player.calls.clear();
        sound.Play(clip);
        ASSERT_EQ(player.calls.size(), 1U) << clip;
    }
}

} // namespace
