#pragma once
// The services that outlive every scene, handed to each scene's factory.

#include <string>

namespace engine {

class Clock;
class KeyValueStore;
class Random;
class TextRequest;
class AudioPlayer;
class Clipboard;
class SceneManager;

// The application's long-lived objects, owned by main() and only referred to here. Later
// features add their long-lived services (stores, ads, analytics, leaderboard) as members.
struct AppContext {
    Clock& clock;
    KeyValueStore& store;
    Random& random;
    // Absent in runs without a network or without sound.
    TextRequest* request = nullptr;
    AudioPlayer* audio = nullptr;
    // Set by the SceneManager built over this context, so scenes can ask for the next scene.
    SceneManager* scenes = nullptr;
    // The time server the daily features date themselves by, "http://host:port/" (the query is
    // added to it); empty when the run has none, and then no day is ever known.
    std::string timeServer = {};
    // Where an exported game goes besides the clipboard: a file beside the save; empty for none.
    std::string exportFile = {};
    // The clipboard an exported game is copied to and an imported one taken from; absent without.
    Clipboard* clipboard = nullptr;
};

} // namespace engine
