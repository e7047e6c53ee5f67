/*
 * Keeps one scene alive at a time and swaps it through a single routine, which destroys the old
 * scene before the factory builds the next. A request made by name is only recorded, and the
 * following step carries it out before advancing the scheduler. Calls into the scene for stepping,
 * pausing, quitting and changing raise a shared depth count, and immediate changes and nested
 * steps are refused while it is above zero.
 */
#include "engine/SceneManager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Marks the span in which scene code runs, also when it throws.
class InsideScene {
public:
    explicit InsideScene(int& depth_) : depth(depth_) { ++depth; }
    ~InsideScene() { --depth; }
    InsideScene(const InsideScene&) = delete;
    InsideScene& operator=(const InsideScene&) = delete;

private:
    // A count rather than a flag: a scene that calls Pause during Step takes it from 1 to 2 and
    // back to 1, so the outer span still counts as inside.
    int& depth;
};

} // namespace

SceneManager::SceneManager(AppContext& context_) : context(context_) { context.scenes = this; }

SceneManager::~SceneManager() {
    if (current) {
        current->GetScheduler().StopAll();
        current.reset();
    }
    // Another manager built on the same context may have replaced the pointer; its entry must
    // stay.
    if (context.scenes == this) {
        context.scenes = nullptr;
    }
}

void SceneManager::Register(std::string name, Factory factory) {
    if (name.empty()) {
        throw std::invalid_argument("SceneManager::Register: the scene name is empty");
    }
    if (!factory) {
        throw std::invalid_argument(fmt::format("SceneManager::Register: scene \"{}\" has no factory", name));
    }
    if (factories.contains(name)) {
        throw std::invalid_argument(fmt::format("SceneManager::Register: scene \"{}\" is registered twice", name));
    }
    factories.emplace(std::move(name), std::move(factory));
}

bool SceneManager::IsRegistered(std::string_view name) const { return factories.find(name) != factories.end(); }

void SceneManager::LoadScene(const std::string& name) {
    // Looked up only for its throw, before the assignment, so an unknown name leaves an earlier
    // request pending.
    FindFactory(name);
    pendingName = name;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    if (insideScene > 0) {
        throw std::logic_error(fmt::format(
            R"(SceneManager::LoadSceneNow("{}") was called from inside scene "{}"; use LoadScene)", name, currentName));
    }
    FindFactory(name);
    // Dropped before the change, so an older request cannot replace this scene on the next Step,
    // while one made by the new scene's Start is kept.
    pendingName.clear();
    Change(name);
}

void SceneManager::Step(double deltaSeconds) {
    if (insideScene > 0) {
        throw std::logic_error("SceneManager::Step was called from inside a scene");
    }
    if (!pendingName.empty()) {
        // Emptied before Change runs, so a LoadScene from the new scene's Start survives until the
        // following Step, and a change that throws is not retried.
        Change(std::exchange(pendingName, {}));
    }
    if (current) {
        InsideScene guard(insideScene);
        current->GetScheduler().Step(deltaSeconds);
    }
}

void SceneManager::Pause(bool paused) {
    if (current) {
        InsideScene guard(insideScene);
        current->OnPause(paused);
    }
}

void SceneManager::Quit() {
    if (current) {
        InsideScene guard(insideScene);
        current->OnQuit();
    }
}

const SceneManager::Factory& SceneManager::FindFactory(const std::string& name) const {
    auto found = factories.find(name);
    if (found == factories.end()) {
        throw std::invalid_argument(fmt::format("SceneManager: unknown scene \"{}\"", name));
    }
    return found->second;
}

void SceneManager::Change(std::string name) {
    // Found before the old scene is touched, so an unknown name leaves it running. The reference
    // stays valid if scene code registers more factories, since map insertions do not move
    // entries.
    const Factory& factory = FindFactory(name);
    InsideScene guard(insideScene);
    if (current) {
        // Sequences go first, while the scene objects their frames refer to still exist.
        current->GetScheduler().StopAll();
        current.reset();
        currentName.clear();
    }
    std::unique_ptr<Scene> scene = factory(context);
    // The old scene is already gone here, so a throw from this point leaves no current scene and
    // an empty name.
    if (!scene) {
        throw std::logic_error(fmt::format("SceneManager: the factory of scene \"{}\" built nothing", name));
    }
    if (scene->Name() != name) {
        throw std::logic_error(
            fmt::format(R"(SceneManager: the factory of scene "{}" built a scene named "{}")", name, scene->Name()));
    }
    // Set before Start, so scene code running there already sees itself through Current and
    // CurrentName.
    current = std::move(scene);
    currentName = std::move(name);
    try {
        current->Start();
    } catch (...) {
        // A half-started scene is worse than none: the caller sees the error and no scene.
        current->GetScheduler().StopAll();
        current.reset();
        currentName.clear();
        throw;
    }
}

} // namespace engine
