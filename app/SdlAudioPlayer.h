#pragma once
// The desktop's two audio players over SDL_mixer: the music loop on a channel of its own, the
// effects on the others, every clip synthesized when the player opens.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/AudioPlayer.h"

struct Mix_Chunk;

namespace app {

// Plays the game's clips by name. Without an audio device (a server, CI) it opens as a silent
// player that accepts every call, and says so once in the log.
class SdlAudioPlayer final : public engine::AudioPlayer {
public:
    // Opens the default device and synthesizes the clips of `names` and the music; `tryDevice` false
    // skips the device entirely (screenshots, benchmarks).
    explicit SdlAudioPlayer(const std::vector<std::string>& names, bool tryDevice = true);
    ~SdlAudioPlayer() override;
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;

    void PlayEffect(const std::string& name, float volume, bool loop) override;
    void StopEffects() override;
    void PlayMusic(const std::string& name, float volume, bool loop) override;
    void SetMusicVolume(float volume) override;
    void SetMusicMuted(bool muted) override;
    void SetEffectsMuted(bool muted) override;

    // Whether a device plays the sound; false for the silent fallback.
    bool IsOpen() const { return open; }
    bool MusicMuted() const { return musicMuted; }
    bool EffectsMuted() const { return effectsMuted; }

    // The clip names of the game's sound table, and "Music".
    static std::vector<std::string> GameClips();

private:
    // A synthesized clip and the mixer's chunk over its samples.
    struct Clip {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    Clip* Find(const std::string& name);

    bool open = false;
    bool musicMuted = false;
    bool effectsMuted = false;
    int musicVolume = 0;
    std::map<std::string, Clip, std::less<>> clips;
};

} // namespace app
