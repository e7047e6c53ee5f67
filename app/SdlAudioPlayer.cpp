/*
 * Opens the mixer, lets a background thread synthesize the clips into a map, and plays them by
 * name. A play call goes through Find, which makes the samples if the thread has not, wraps them
 * in a chunk once and leaves the caller to start a channel. Channel 0 carries the music and
 * channels 1 to 15 form the effects group, so either can be silenced alone. Without a device,
 * calls at most record the volume and mute settings.
 */
#include "app/SdlAudioPlayer.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "app/QuietStderr.h"
#include "app/SoundSynth.h"
#include "engine/Log.h"
#include "ui/Sound.h"

namespace app {

namespace {

constexpr int kRate = 44100;
constexpr int kMusicChannel = 0;
constexpr int kChannels = 16;
constexpr int kEffectsGroup = 1;

// Scales 0 to 1 onto the mixer's 0 to 128, so 0.5 gives 64; anything outside is clamped.
int MixVolume(float volume) { return std::clamp(static_cast<int>(volume * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME); }

} // namespace

std::vector<std::string> SdlAudioPlayer::GameClips() {
    std::vector<std::string> names;
    for (const auto& audio : Sound::DefaultAudios())
        names.push_back(audio.clip);
    names.emplace_back(Sound::musicClip);
    return names;
}

SdlAudioPlayer::SdlAudioPlayer(const std::vector<std::string>& names, bool tryDevice) {
    if (!tryDevice) return;
    std::string problem;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = SDL_GetError();
        } else if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
            problem = Mix_GetError();
            // `open` stays false on this path, so the destructor will not shut the subsystem down.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!problem.empty()) {
        engine::Log(engine::LogLevel::Info, fmt::format("no sound: the audio device cannot open ({})", problem));
        return;
    }
    open = true;
    Mix_AllocateChannels(kChannels);
    // Keeps channel 0 out of the search for a free channel in PlayEffect, so an effect cannot take
    // the music's place.
    Mix_ReserveChannels(1);
    Mix_GroupChannels(1, kChannels - 1, kEffectsGroup);
    // A Clip holds a once_flag and cannot be moved, so it is built in place; a repeated name keeps
    // its one entry. Map entries stay where they are, which keeps the pointers gathered below
    // valid.
    for (const auto& name : names)
        clips.try_emplace(name);
    // The music is the longest to make and is wanted first, when the mine opens.
    std::vector<std::pair<const std::string*, Clip*>> order;
    for (auto& [name, clip] : clips)
        order.emplace_back(&name, &clip);
    std::stable_partition(order.begin(), order.end(),
                          [](const auto& entry) { return *entry.first == Sound::musicClip; });
    synthesizer = std::jthread([order = std::move(order)](const std::stop_token& stop) {
        for (const auto& [name, clip] : order) {
            if (stop.stop_requested()) return;
            Make(*name, *clip);
        }
    });
}

void SdlAudioPlayer::Make(const std::string& name, Clip& clip) {
    // If the other thread is already making this clip, call_once waits for it, so the samples are
    // complete on return.
    std::call_once(clip.made, [&] { clip.samples = SoundSynth(kRate).Clip(name); });
}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (!open) return;
    // A clip under way is finished, the rest skipped.
    synthesizer.request_stop();
    if (synthesizer.joinable()) synthesizer.join();
    // Channels must stop before their chunks are freed. Freeing a quick-loaded chunk leaves the
    // sample memory to the vector that owns it.
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : clips)
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioPlayer::Clip* SdlAudioPlayer::Find(const std::string& name) {
    auto it = clips.find(name);
    if (it == clips.end()) return nullptr;
    Clip& clip = it->second;
    // The chunk points into the vector's memory, so the samples must not be resized once it
    // exists.
    if (!clip.chunk) {
        Make(it->first, clip);
        // Only this thread makes chunks; the samples are final once made.
        clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()),
                                       static_cast<Uint32>(clip.samples.size() * sizeof(std::int16_t)));
    }
    return clip.chunk ? &clip : nullptr;
}

void SdlAudioPlayer::PlayEffect(const std::string& name, float volume, bool loop) {
    if (!open || effectsMuted) return;
    Clip* clip = Find(name);
    if (!clip) return;
    // With -1 the mixer picks a free channel; when all 15 are busy the call fails and the effect
    // is dropped.
    const int channel = Mix_PlayChannel(-1, clip->chunk, loop ? -1 : 0);
    // Volume belongs to the channel and would otherwise be left over from its previous effect.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioPlayer::StopEffects() {
    if (open) Mix_HaltGroup(kEffectsGroup);
}

void SdlAudioPlayer::PlayMusic(const std::string& name, float volume, bool loop) {
    // Stored before the checks so that a later unmute finds it. Music plays at 60 percent: volume
    // 1 gives 76.8 of 128, cut to 76.
    musicVolume = MixVolume(volume * 0.6F);
    if (!open) return;
    Clip* clip = Find(name);
    if (!clip) return;
    Mix_PlayChannel(kMusicChannel, clip->chunk, loop ? -1 : 0);
    Mix_Volume(kMusicChannel, musicMuted ? 0 : musicVolume);
}

void SdlAudioPlayer::SetMusicVolume(float volume) {
    musicVolume = MixVolume(volume * 0.6F);
    if (open && !musicMuted) Mix_Volume(kMusicChannel, musicVolume);
}

void SdlAudioPlayer::SetMusicMuted(bool muted) {
    musicMuted = muted;
    // Muted music keeps running at volume zero, so unmuting joins it further on instead of
    // restarting it.
    if (open) Mix_Volume(kMusicChannel, muted ? 0 : musicVolume);
}

void SdlAudioPlayer::SetEffectsMuted(bool muted) {
    effectsMuted = muted;
    // A looping effect (falling rock) would otherwise go on under the mute.
    if (open && muted) Mix_HaltGroup(kEffectsGroup);
}

} // namespace app
