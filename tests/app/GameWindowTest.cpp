/*
 * Plays the whole game through its window and checks the outcome in the game, its store and the
 * view tree. Apart from the signal test, a test calls Open to save a game, start it, buy shafts
 * and put a window on it. Centre then turns a node's id into window coordinates, and Click or
 * Touch sends the events there. Centre reads the tree as last drawn, which is why Open, Click and
 * Touch end with Frame.
 */
#include "app/GameWindow.h"

#include <csignal>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/SdlWindow.h"
#include "app/TerminationSignals.h"
#include "app/WindowTestSupport.h"
#include "core/Database.h"
#include "core/Enums.h"
#include "game/GameScene.h"
#include "mine/MineShaft.h"
#include "support/GameHarness.h"
#include "view/ViewStage.h"

namespace {

using testing_support::GameHarness;

// The game in an off-screen window wider than a phone, played through window events as a player's
// mouse and fingers make them.
class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest() : window(Options()) {}

    static app::WindowOptions Options() {
        app::WindowOptions options;
        options.width = 720;
        options.height = 1000;
        options.offscreen = true;
        options.software = true;
        options.vsync = false;
        return options;
    }

    // A new game holding `cash`, as a previous run saved it.
    static Database::Data Saved(double cash) {
        Database::Data data;
        data.Initialize();
        data.cash = cash;
        return data;
    }
    void Open(double cash, int shafts) { Open(Saved(cash), shafts); }
    // The save and the settings go into the store before StartGame, so that the game starts from
    // them. The shafts are bought with the game's own cash, so `data` must hold enough for all of
    // them.
    void Open(const Database::Data& data, int shafts) {
        h.Save(data);
        h.store.SetInt("Tutorial", 8);
        // A player who has rated: building the fifth shaft opens no rating popup over the mine.
        h.store.SetInt("Rated", 1);
        h.StartGame();
        for (int i = 0; i < shafts; ++i)
            h.Game().UnlockMineShaftWithCash();
        game = std::make_unique<app::GameWindow>(window, h.app, window_testing::FontDir());
        Frame();
    }
    bool Shows(const std::string& id) { return game->Stage().Tree().Find(id) != nullptr; }

    // The window coordinates of the middle of a node as last drawn.
    SDL_Point Centre(const std::string& id) {
        const ViewNode* node = game->Stage().Tree().Find(id);
        // A missing node ends the test with its id instead of dereferencing null.
        if (!node) throw std::logic_error("no node " + id);
        const app::Letterbox box = window.Box(ViewStage::kWidth, ViewStage::kHeight);
        return {static_cast<int>(box.ToPixelX(node->rect.CenterX())),
                static_cast<int>(box.ToPixelY(node->rect.CenterY()))};
    }

    void Send(const SDL_Event& event) { game->HandleEvent(event); }
    void Click(SDL_Point at) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = at.x;
        event.button.y = at.y;
        Send(event);
        // The same event is reused with only its type changed, so the release lands exactly where
        // the press did and the two make a tap.
        event.type = SDL_MOUSEBUTTONUP;
        Send(event);
        Frame();
    }
    void Touch(SDL_Point at) {
        int w = 0, hh = 0;
        SDL_GetWindowSize(window.Handle(), &w, &hh);
        SDL_Event event{};
        event.type = SDL_FINGERDOWN;
        event.tfinger.fingerId = 3;
        // SDL gives finger positions as fractions of the window, not pixels: x = 360 in a window
        // 720 wide is sent as 0.5.
        event.tfinger.x = static_cast<float>(at.x) / static_cast<float>(w);
        event.tfinger.y = static_cast<float>(at.y) / static_cast<float>(hh);
        Send(event);
        event.type = SDL_FINGERUP;
        Send(event);
        Frame();
    }
    void WindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        Send(event);
    }
    void Frame() {
        game->StepOnce();
        game->Draw();
    }

    // `game` is built on both `h.app` and `window`; declared last, it is destroyed first, while
    // they still exist.
    GameHarness h;
    app::SdlWindow window;
    std::unique_ptr<app::GameWindow> game;
};

TEST_F(GameWindowTest, TapsAtWindowCoordinatesOpenTheShaftPopupBuyALevelAndTheNextShaft) {
    Open(5000, 1);
    ASSERT_FALSE(h.Game().IsMineShaftPopupOpen());
    Click(Centre("shaft.0.level"));
    EXPECT_TRUE(h.Game().IsMineShaftPopupOpen());
    ASSERT_NE(game->Stage().Tree().Find("upgrade.mineShaft.upgrade"), nullptr);

    // While the popup is up the mine behind it takes no taps.
    Touch(Centre("marker.unlock"));
    EXPECT_EQ(h.Game().MineShafts().size(), 1U);

    // The popup spends from the same cash that must still pay for the second shaft below, so the
    // 5000 has to cover both.
    Click(Centre("upgrade.mineShaft.upgrade"));
    EXPECT_EQ(h.Game().MineShafts()[0]->levelLabel.text, "Level\n2");
    Click(Centre("upgrade.mineShaft.close"));
    EXPECT_FALSE(h.Game().IsMineShaftPopupOpen());

    Touch(Centre("marker.unlock"));
    EXPECT_EQ(h.Game().MineShafts().size(), 2U);
    EXPECT_NE(game->Stage().Tree().Find("shaft.1.room"), nullptr);
}

TEST_F(GameWindowTest, AClickInTheBarsBesideTheScreenTapsNothing) {
    Open(5000, 1);
    const SDL_Point level = Centre("shaft.0.level");
    ASSERT_GT(level.x, 40) << "the screen is letterboxed into the wider window";
    // Only x differs from a tap that would open the popup: the height is the label's own, and x =
    // 5 lies in the left bar.
    Click({5, level.y});
    EXPECT_FALSE(h.Game().IsMineShaftPopupOpen());
}

TEST_F(GameWindowTest, MinimisingPausesAndStoresTheGameAndRestoringResumesIt) {
    Open(5000, 1);
    const auto writes = h.store.WriteCount();
    const auto frames = h.Scene().GetScheduler().Frame();
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(game->Minimized());
    EXPECT_GT(h.store.WriteCount(), writes) << "the game stores itself on going to the background";
    // At sixty steps a second this would be 300 steps. They must neither run now nor be owed
    // later: after restoring, half a second has to give exactly 30.
    game->Advance(5.0);
    EXPECT_EQ(h.Scene().GetScheduler().Frame(), frames) << "no steps while minimised";

    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(game->Minimized());
    game->Advance(0.5);
    EXPECT_EQ(h.Scene().GetScheduler().Frame(), frames + 30) << "half a second is thirty steps, no more";
}

TEST_F(GameWindowTest, EscapeIsTheBackKeyAndClosingQuitsTheGame) {
    Open(5000, 1);
    int backs = 0;
    game->onBack = [&backs] { ++backs; };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Send(key);
    EXPECT_EQ(backs, 1);

    const auto writes = h.store.WriteCount();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // HandleEvent answers false once the game is to close, and the second advanced below must then
    // run no step.
    EXPECT_FALSE(game->HandleEvent(quit));
    EXPECT_TRUE(game->Closed());
    EXPECT_GT(h.store.WriteCount(), writes) << "closing stores the game";
    const auto frames = h.Scene().GetScheduler().Frame();
    game->Advance(1.0);
    EXPECT_EQ(h.Scene().GetScheduler().Frame(), frames);
}

// A closed terminal (SIGHUP), Ctrl-\ (SIGQUIT), kill's other signals and Ctrl-C end the game as
// the close button does: it stores itself first.
TEST_F(GameWindowTest, ASignalFromOutsideClosesTheGameAndItStoresItself) {
    for (int signal : {SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGTERM}) {
        SCOPED_TRACE(signal);
        // Each signal ends a game, so each round plays a new one; only the fixture's window is
        // shared, and its own `h` is never started.
        GameHarness played;
        played.Save(Saved(5000));
        played.store.SetInt("Tutorial", 8);
        played.StartGame().SetCash(1234);
        app::GameWindow running(window, played.app, window_testing::FontDir());
        // Has to come before raise: the default action of these signals would end the test program
        // itself.
        app::CatchTerminationSignals();
        const auto writes = played.store.WriteCount();
        std::raise(signal);
        // Run loops until the game closes, so it returns here only because the raised signal is
        // noticed.
        running.Run();
        EXPECT_EQ(app::TerminationSignal(), signal);
        EXPECT_GT(played.store.WriteCount(), writes) << "the game stored itself";
        // SetCash adds to the balance rather than replacing it, so the saved 5000 and the 1234 are
        // both stored.
        EXPECT_EQ(played.Stored().cash, 5000 + 1234);
        // Clears the recorded signal, so the next round does not start with this one still
        // pending.
        app::ForgetTerminationSignal();
    }
}

TEST_F(GameWindowTest, TheMinesQuitQuestionClosesTheWindow) {
    Open(5000, 1);
    // No window event is sent here: the wish to quit has to reach the window from the scene.
    h.Scene().graphic.QuitGame();
    EXPECT_TRUE(game->Closed());
}

TEST_F(GameWindowTest, TheWheelScrollsTheMine) {
    Database::Data data = Saved(1e12);
    data.mine[0].fenceIndex = 100;
    Open(data, 8);
    const float top = game->Stage().Camera().position.y;
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // A negative wheel value is a turn towards the player, which moves the camera down: two
    // notches lower it by 3, so 1.5 each.
    wheel.wheel.preciseY = -2;
    wheel.wheel.y = -2;
    Send(wheel);
    // The camera is given 120 steps, two seconds of game time, to arrive before its position is
    // compared.
    for (int i = 0; i < 120; ++i)
        game->StepOnce();
    EXPECT_NEAR(game->Stage().Camera().position.y, top - 3, 0.01);
}

TEST_F(GameWindowTest, TheMapsUnlockTapLandsInDiamondThroughTheStartUpScreen) {
    // Short, yet long enough for the window to draw the start-up screen on the way.
    h.layout.loadingTime = 0.2F;
    // Twice the price leaves enough for the second mine after the first shaft has been paid for.
    Open(h.setting.mine[1].baseUnlockPrice * 2, 1);
    Click(Centre("worldMap.open"));
    ASSERT_TRUE(Shows("worldMap.window"));

    Click(Centre("worldMap.mine.1.unlock"));
    bool splashShown = false;
    // The limit keeps a load that never finishes from hanging the test. The click's own frame must
    // already have left the mine's scene, or the loop would end before seeing the start-up screen.
    for (int i = 0; i < 1000 && h.app.SceneName() != GameScene::sceneName; ++i) {
        Frame();
        splashShown = splashShown || Shows("splash.bar");
    }
    EXPECT_TRUE(splashShown) << "the game reloads through the start-up screen";
    ASSERT_EQ(h.app.SceneName(), GameScene::sceneName);
    EXPECT_EQ(h.Game().GetMineral(), Mineral::Diamond);
    EXPECT_EQ(h.Stored().targetMine, 1);
    Frame();
    EXPECT_TRUE(Shows("worldMap.open")) << "the window draws the new mine";
}

TEST_F(GameWindowTest, UsingABoostItemFromTheInventoryShowsTheMultiplierOnTheBoostButton) {
    Database::Data data = Saved(5000);
    data.itemList = {{ItemTYPE::BoostIncome, 1, 1800, 3, 0, 0}};
    Open(data, 1);
    Click(Centre("hud.inventory"));
    Click(Centre("inventory.slot.0.use"));
    Click(Centre("inventory.close"));
    const ViewNode* boost = game->Stage().Tree().Find("hud.boost");
    ASSERT_NE(boost, nullptr);
    // Only the first line of the button's text is compared; what follows the line break is left
    // open.
    EXPECT_EQ(boost->text.substr(0, 3), "x3\n");
}

} // namespace
