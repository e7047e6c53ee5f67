// What opening the sound costs before the first frame: the game's player with every clip against
// the same device opened with no clips. Run with SDL_AUDIODRIVER=dummy where there is no sound card.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/SdlAudioPlayer.h"

namespace {

void Open(benchmark::State& state, const std::vector<std::string>& names) {
    for (auto _ : state) {
        auto player = std::make_unique<app::SdlAudioPlayer>(names);
        state.PauseTiming();
        if (!player->IsOpen()) state.SkipWithError("no audio device (try SDL_AUDIODRIVER=dummy)");
        // Closing waits for the clip being made; not part of the start.
        player.reset();
        state.ResumeTiming();
    }
}

void AudioOpenWithClips(benchmark::State& state) { Open(state, app::SdlAudioPlayer::GameClips()); }
// Few runs: each close waits for the music being made.
BENCHMARK(AudioOpenWithClips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The reference: the device alone.
void AudioOpenBare(benchmark::State& state) { Open(state, {}); }
BENCHMARK(AudioOpenBare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
