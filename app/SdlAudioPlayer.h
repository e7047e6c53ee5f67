#pragma once
// The desktop's two audio players over SDL_mixer: the music loop on a channel of its own, the
// effects on the others. The clips are synthesized on a thread of their own once the player opens,
// the music first, so the first frame never waits for them; a clip asked for before the thread
// reached it is made there and then.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioPlayer.h"

struct Mix_Chunk;

namespace app {

// Plays the game's clips by name. Without an audio device (a server, CI) it opens as a silent
// player that accepts every call, and says so once in the log.
class SdlAudioPlayer final : public engine::AudioPlayer {
public:
    // Opens the default device and starts synthesizing the clips of `names`; `tryDevice` false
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
    // A synthesized clip and the mixer's chunk over its samples. `made` guards the samples: the
    // synthesizing thread or the first player to need the clip makes them, whichever comes first.
    struct Clip {
        std::once_flag made;
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    // The clip ready to play (made now if the thread has not come to it yet), or null.
    Clip* Find(const std::string& name);
    static void Make(const std::string& name, Clip& clip);

    bool open = false;
    bool musicMuted = false;
    bool effectsMuted = false;
    int musicVolume = 0;
    // Filled before the thread starts and never changed after, so the thread may walk it.
    std::map<std::string, Clip, std::less<>> clips;
    std::jthread synthesizer;
};

} // namespace app
