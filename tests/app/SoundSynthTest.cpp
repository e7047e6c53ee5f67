#include "app/SoundSynth.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/SdlAudioPlayer.h"
#include "ui/Sound.h"

namespace {

int Loudest(const std::vector<std::int16_t>& samples) {
    int loudest = 0;
    for (auto s : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

TEST(SoundSynthTest, EveryClipOfTheGameIsAShortAudibleStereoSound) {
    const app::SoundSynth synth(44100);
    for (const auto& name : app::SdlAudioPlayer::GameClips()) {
        const auto clip = synth.Clip(name);
        ASSERT_FALSE(clip.empty()) << name;
        EXPECT_EQ(clip.size() % 2, 0U) << name << " is left-right pairs";
        EXPECT_GT(Loudest(clip), 3000) << name << " can be heard";
        EXPECT_LT(Loudest(clip), 32767) << name << " is not clipped";
        const double seconds = static_cast<double>(clip.size()) / 2 / 44100;
        if (name == Sound::musicClip) {
            EXPECT_GT(seconds, 5) << "the music loop is a tune, not a jingle";
        } else {
            EXPECT_LT(seconds, 1.5) << name;
        }
    }
    // The table of the game's clips is covered whole, and the clips differ.
    EXPECT_EQ(app::SdlAudioPlayer::GameClips().size(), Sound::DefaultAudios().size() + 1);
    EXPECT_NE(synth.Clip("Collect"), synth.Clip("Explosion"));
    EXPECT_FALSE(synth.Clip("no such clip").empty());
}

TEST(SoundSynthTest, WithoutADeviceThePlayerIsSilentButKeepsItsSwitches) {
    app::SdlAudioPlayer player(app::SdlAudioPlayer::GameClips(), false);
    EXPECT_FALSE(player.IsOpen());
    player.PlayMusic("Music", 1, true);
    player.PlayEffect("Collect", 1, false);
    player.StopEffects();
    player.SetMusicMuted(true);
    player.SetEffectsMuted(true);
    EXPECT_TRUE(player.MusicMuted());
    EXPECT_TRUE(player.EffectsMuted());
}

TEST(SoundSynthTest, ClipsAskedForWhileTheyAreStillBeingMadePlayAndClosingAtOnceIsSafe) {
    // SDL's silent driver: a real mixer and its channels, no sound card needed.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int round = 0; round < 3; ++round) {
        app::SdlAudioPlayer player(app::SdlAudioPlayer::GameClips());
        if (!player.IsOpen()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        if (round == 0) continue; // closed before a clip was asked for
        // The music is the thread's first clip: asked for at once, it is the same clip either way.
        player.PlayMusic("Music", 1, true);
        for (const auto& name : app::SdlAudioPlayer::GameClips())
            player.PlayEffect(name, 1, false);
        player.PlayEffect("no such clip", 1, false);
        player.StopEffects();
    }
}

} // namespace
