#pragma once
// One screen of the game ("Splash", "Game", ...) with everything that lives only while it is
// loaded; its scheduler goes with it, so no sequence of a scene outlives the scene.

#include <string>
#include <utility>

#include "engine/Scheduler.h"

namespace engine {

// The base of every scene the SceneManager builds by name. The manager ends the scene's sequences
// before destroying it, while the objects their frames refer to still exist; a scene destroyed by
// other means should call GetScheduler().StopAll() in its own destructor if that matters to it.
class Scene {
public:
    explicit Scene(std::string name_) : name(std::move(name_)) {}
    virtual ~Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Called once, right after the scene is built and made current.
    virtual void Start() = 0;
    // The application went to the background (true) or came back (false).
    virtual void OnPause(bool paused) { static_cast<void>(paused); }
    // The application is closing; the last chance to save.
    virtual void OnQuit() {}

    const std::string& Name() const { return name; }
    Scheduler& GetScheduler() { return scheduler; }
    const Scheduler& GetScheduler() const { return scheduler; }

private:
    std::string name;
    Scheduler scheduler;
};

} // namespace engine
