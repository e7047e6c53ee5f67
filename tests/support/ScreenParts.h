#pragma once
// The main screen's shared pieces a feature under test shows itself through: its sounds, the
// notice banner, the yes/no question and the popups, with the skins the screen reads.

#include "engine/AudioPlayer.h"
#include "engine/MemoryStore.h"
#include "features/Collectible.h"
#include "ui/Confirm.h"
#include "ui/GraphicGame.h"
#include "ui/Notify.h"
#include "ui/Sound.h"

namespace testing_support {

struct ScreenParts {
    ScreenParts() : sound(store, audio), graphic(sound, notify, collectible, confirm) {}
    ScreenParts(const ScreenParts&) = delete;
    ScreenParts& operator=(const ScreenParts&) = delete;

    engine::MemoryStore store;
    engine::RecordingAudioPlayer audio;
    Sound sound;
    Notify notify;
    Collectible collectible;
    Confirm confirm;
    GraphicGame graphic;
};

} // namespace testing_support
