#pragma once
// The two audio players a scene plays through: music (looping track) and effects (one-shot
// clips that overlap). The desktop build plays them with SDL_mixer; tests record them.

#include <string>
#include <vector>

namespace engine {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Plays a clip on the effects player, overlapping whatever already plays there.
    virtual void PlayEffect(const std::string& clip, float volume, bool loop) = 0;
    // Stops everything playing on the effects player.
    virtual void StopEffects() = 0;
    virtual void PlayMusic(const std::string& clip, float volume, bool loop) = 0;
    // Changes the loudness of the music that plays (0 to 1, as PlayMusic takes it).
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetMusicMuted(bool muted) = 0;
    virtual void SetEffectsMuted(bool muted) = 0;
};

// Plays nothing and remembers what it was asked, for tests and headless runs.
class RecordingAudioPlayer final : public AudioPlayer {
public:
    struct Call {
        std::string what; // "effect", "stop", "music", "musicVolume", "muteMusic", "muteEffects"
        std::string clip;
        float volume = 0;
        bool flag = false; // loop for plays, muted for mutes

        bool operator==(const Call&) const = default;
    };

    void PlayEffect(const std::string& clip, float volume, bool loop) override {
        calls.push_back({"effect", clip, volume, loop});
    }
    void StopEffects() override { calls.push_back({"stop", "", 0, false}); }
    void PlayMusic(const std::string& clip, float volume, bool loop) override {
        calls.push_back({"music", clip, volume, loop});
    }
    void SetMusicVolume(float volume) override { calls.push_back({"musicVolume", "", volume, false}); }
    void SetMusicMuted(bool muted) override {
        musicMuted = muted;
        calls.push_back({"muteMusic", "", 0, muted});
    }
    void SetEffectsMuted(bool muted) override {
        effectsMuted = muted;
        calls.push_back({"muteEffects", "", 0, muted});
    }

    std::vector<Call> calls;
    bool musicMuted = false;
    bool effectsMuted = false;
};

} // namespace engine
