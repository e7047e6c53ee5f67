#pragma once
// Builds scenes by name and changes between them between frames.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/AppContext.h"
#include "engine/Scene.h"

namespace engine {

// Holds the current scene and the factories of all scenes, and carries out scene changes.
class SceneManager {
public:
    using Factory = std::function<std::unique_ptr<Scene>(AppContext&)>;

    // Puts itself into context.scenes, so scenes reach it through the context they are built with.
    explicit SceneManager(AppContext& context_);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Throws std::invalid_argument for an empty name or factory or a name registered twice.
    void Register(std::string name, Factory factory);
    bool IsRegistered(std::string_view name) const;

    // Asks for a change of scene, carried out at the start of the next Step, so the code that
    // asked (often a sequence or button of the current scene) finishes first. A later request
    // before that Step replaces an earlier one. Throws std::invalid_argument for an unknown name.
    void LoadScene(const std::string& name);
    // Changes scene at once; for start-up and for code outside every scene. Throws
    // std::logic_error when called from inside the current scene, which it would destroy.
    void LoadSceneNow(const std::string& name);

    // Carries out a requested change (the old scene is destroyed, then the new one built and
    // started), then steps the current scene's scheduler.
    void Step(double deltaSeconds);
    void Pause(bool paused);
    void Quit();

    Scene* Current() { return current.get(); }
    const Scene* Current() const { return current.get(); }
    // The name the current scene was loaded by; empty when there is none.
    const std::string& CurrentName() const { return currentName; }
    // The scene the next Step will change to; empty when no change is pending.
    const std::string& PendingName() const { return pendingName; }

private:
    const Factory& FindFactory(const std::string& name) const;
    // By value: the name may be a reference to currentName, which the change clears.
    void Change(std::string name);

    AppContext& context;
    std::map<std::string, Factory, std::less<>> factories;
    std::unique_ptr<Scene> current;
    std::string currentName;
    std::string pendingName;
    // Depth of calls into scene code, during which the current scene must stay.
    int insideScene = 0;
};

} // namespace engine
