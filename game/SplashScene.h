#pragma once
// The start-up scene "Splash": a loading bar that opens the mine to be played.

#include "engine/Scene.h"
#include "game/Loading.h"

class Database;

namespace engine {
struct AppContext;
} // namespace engine

// Holds the scene's loading bar; the scene ends when the bar opens the next scene.
class SplashScene final : public engine::Scene {
public:
    static constexpr const char* sceneName = "Splash";

    // The context must carry its scene manager.
    SplashScene(engine::AppContext& context, Database& database, float loadingTime);
    ~SplashScene() override;

    void Start() override;

    Loading& GetLoading() { return loading; }

private:
    Loading loading;
};
