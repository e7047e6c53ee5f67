#pragma once
// The scene's sound service: plays effects by clip name, loops the music, and keeps the
// player's two mute switches across restarts.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioPlayer;
class KeyValueStore;
} // namespace engine

class Sound {
public:
    // One playable clip; its name is how the game asks for it.
    struct Audio {
        float volume = 1;
        std::string clip;
    };

    static constexpr std::string_view musicCheck = "MusicCheck";
    static constexpr std::string_view soundCheck = "SoundCheck";
    static constexpr std::string_view musicClip = "Music";
    // The two volumes in percent, beside the switches: the switches mute, the volumes set how
    // loud the unmuted sound is. Missing keys read as full volume.
    static constexpr std::string_view musicVolumeKey = "MusicVolume";
    static constexpr std::string_view soundVolumeKey = "SoundVolume";
    // How far one press of a volume's minus or plus moves it.
    static constexpr int kVolumeStep = 10;

    // The effect clips the game plays, each at full volume.
    static std::vector<Audio> DefaultAudios();

    Sound(engine::KeyValueStore& store, engine::AudioPlayer& player, std::vector<Audio> audios = DefaultAudios());
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // The live sound service of the running scene, or nullptr between scenes.
    static Sound* instance;

    // Applies the stored switches and starts the music loop.
    void Start();

    void Play(std::string_view clipName, bool isLoop = false);
    // Stops the whole effects player (every clip on it), if the name is a known clip.
    void Stop(std::string_view clipName);
    void MuteMusic();
    void MuteSound();

    int MusicCheck() const;
    void SetMusicCheck(int value);
    int SoundCheck() const;
    void SetSoundCheck(int value);

    // 0 to 100; a stored value out of range is held to it.
    int MusicVolume() const;
    int SoundVolume() const;
    // Stores the volume (held to 0..100) and applies it: the music at once, effects from the
    // next one played.
    void SetMusicVolume(int percent);
    void SetSoundVolume(int percent);

    bool IsMusicMuted() const { return muteMusic; }
    bool IsSoundMuted() const { return muteSound; }
    const std::vector<Audio>& Audios() const { return audios; }

    std::function<void(bool)> onMuteMusic;
    std::function<void(bool)> onMuteSound;

private:
    const Audio* Find(std::string_view clipName) const;

    engine::KeyValueStore& store;
    engine::AudioPlayer& player;
    std::vector<Audio> audios;
    bool muteMusic = false;
    bool muteSound = false;
    int musicVolume = 100;
    int soundVolume = 100;
};
