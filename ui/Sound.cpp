/*
 * Plays effects and music through the audio player, with switches and volumes mirrored in the
 * key-value store. Construction reads only the volumes; `Start` brings in the stored switches by
 * flipping them, so it belongs once, on a fresh object, after the listeners are set. Effects are
 * looked up in a fixed clip list, and names not in it are ignored.
 */
#include "ui/Sound.h"

#include <algorithm>

#include "engine/AudioPlayer.h"
#include "engine/KeyValueStore.h"

Sound* Sound::instance = nullptr;

namespace {
// Clamps while the value is still 64-bit, so a huge stored number becomes 100 instead of wrapping
// when narrowed to int.
int Percent(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 100)); }
} // namespace

std::vector<Sound::Audio> Sound::DefaultAudios() {
    std::vector<Audio> result;
    for (const char* name : {"Notification", "Popup", "Upgrade", "Bonus", "Boost", "Collect", "Cash", "Explosion",
                             "Paper", "Rewarded", "Purchased", "Card Deal", "Card Reward", "Build", "RockFalling"})
        result.push_back({1.0F, name});
    return result;
}

Sound::Sound(engine::KeyValueStore& store_, engine::AudioPlayer& player_, std::vector<Audio> audios_)
    : store(store_), player(player_), audios(std::move(audios_)),
      musicVolume(Percent(store_.GetInt(musicVolumeKey, 100))),
      soundVolume(Percent(store_.GetInt(soundVolumeKey, 100))) {
    instance = this;
}

Sound::~Sound() {
    // A newer service may already have taken over `instance`; only the current holder clears it.
    if (instance == this) instance = nullptr;
}

void Sound::Start() {
    // The switches start audible; flipping them once reproduces the stored muted state and
    // tells the listeners, exactly as a tap would.
    if (MusicCheck() == 1) MuteMusic();
    if (SoundCheck() == 1) MuteSound();
    player.PlayMusic(std::string(musicClip), static_cast<float>(MusicVolume()) / 100.0F, true);
}

const Sound::Audio* Sound::Find(std::string_view clipName) const {
    auto it = std::find_if(audios.begin(), audios.end(), [&](const Audio& a) { return a.clip == clipName; });
    return it == audios.end() ? nullptr : &*it;
}

void Sound::Play(std::string_view clipName, bool isLoop) {
    const int percent = SoundVolume();
    // The clip's own volume is scaled by the player's percentage: 1.0 at 50 percent plays at 0.5.
    if (const Audio* audio = Find(clipName))
        player.PlayEffect(
            audio->clip, percent == 100 ? audio->volume : audio->volume * static_cast<float>(percent) / 100.0F, isLoop);
}

void Sound::Stop(std::string_view clipName) {
    if (Find(clipName)) player.StopEffects();
}

// A toggle, not a one-way mute: a second call unmutes. The listener runs last, when player and
// store already hold the new state.
void Sound::MuteMusic() {
    muteMusic = !muteMusic;
    player.SetMusicMuted(muteMusic);
    SetMusicCheck(muteMusic ? 1 : 0);
    if (onMuteMusic) onMuteMusic(muteMusic);
}

void Sound::MuteSound() {
    muteSound = !muteSound;
    player.SetEffectsMuted(muteSound);
    SetSoundCheck(muteSound ? 1 : 0);
    if (onMuteSound) onMuteSound(muteSound);
}

int Sound::MusicCheck() const { return static_cast<int>(store.GetInt(musicCheck, 0)); }
void Sound::SetMusicCheck(int value) { store.SetInt(musicCheck, value); }
int Sound::SoundCheck() const { return static_cast<int>(store.GetInt(soundCheck, 0)); }
void Sound::SetSoundCheck(int value) { store.SetInt(soundCheck, value); }

int Sound::MusicVolume() const { return musicVolume; }
int Sound::SoundVolume() const { return soundVolume; }

void Sound::SetMusicVolume(int percent) {
    musicVolume = Percent(percent);
    store.SetInt(musicVolumeKey, musicVolume);
    player.SetMusicVolume(static_cast<float>(musicVolume) / 100.0F);
}

void Sound::SetSoundVolume(int percent) {
    soundVolume = Percent(percent);
    // Nothing is sent to the player here, because `Play` reads the volume afresh for each effect
    // it starts.
    store.SetInt(soundVolumeKey, soundVolume);
}
