/*
 * Runs the loading bar on the scene's own scheduler, refuses a context without a scene manager
 * before the bar is built, and stops the scheduler's work before the bar is destroyed.
 */
#include "game/SplashScene.h"

#include <stdexcept>

#include "engine/AppContext.h"

namespace {
engine::SceneManager& ScenesOf(engine::AppContext& context) {
    if (!context.scenes) throw std::invalid_argument("SplashScene: the app context has no scene manager");
    return *context.scenes;
}
} // namespace

SplashScene::SplashScene(engine::AppContext& context, Database& database, float loadingTime)
    : engine::Scene(sceneName), loading(GetScheduler(), ScenesOf(context), database, loadingTime) {}

SplashScene::~SplashScene() { GetScheduler().StopAll(); }

void SplashScene::Start() { loading.Start(); }
