#pragma once
// The view tests' running game: the main mine opened from a saved game with the front-end's stage
// over it, stepped frame by frame and tapped the way the window taps it.

#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "core/Database.h"
#include "support/GameHarness.h"
#include "view/PopupsView.h"
#include "view/ViewStage.h"

namespace testing_support {

// How the main mine opens under the stage.
struct StageOpening {
    // Shafts bought with cash once the mine is open.
    int shafts = 0;
    // Every overlay the window draws over the mine (HUD buttons, popups, notices); false draws
    // the mine alone.
    bool overlays = true;
    // The stored step of the first-run tutorial; 8 is past it.
    std::int32_t tutorial = 8;
};

// The fixture the view tests build on: opens the main mine, then finds the layout's nodes by id
// and taps them through the stage.
class StageHarness : public ::testing::Test {
protected:
    // Stores `data` as the save a previous run left, opens the main mine and lays out its first
    // frame.
    void OpenGame(const Database::Data& data, const StageOpening& opening = {}) {
        h.Save(data);
        h.store.SetInt("Tutorial", opening.tutorial);
        // A player who has rated: building the fifth shaft opens no rating popup over the mine.
        h.store.SetInt("Rated", 1);
        if (opening.overlays) stage.SetMineOverlays(&PopupsView::Overlays);
        h.StartGame();
        for (int i = 0; i < opening.shafts; ++i)
            h.Game().UnlockMineShaftWithCash();
        Frame();
    }

    // One step of the game and of the stage, then a fresh layout.
    void Frame() {
        h.RunFrames(1);
        stage.Update(1.0F / 60);
        stage.Build(time += 1.0 / 60);
    }

    const ViewNode& Node(const std::string& id) {
        const ViewNode* node = stage.Tree().Find(id);
        if (!node) throw std::logic_error("no node " + id);
        return *node;
    }
    bool Has(const std::string& id) { return stage.Tree().Find(id) != nullptr; }

    // A press and release on the middle of the node, then the next frame.
    void TapOn(const std::string& id) {
        const ViewRect rect = Node(id).rect;
        stage.PointerDown(rect.CenterX(), rect.CenterY());
        stage.PointerUp(rect.CenterX(), rect.CenterY());
        Frame();
    }

    // A press on the middle of the node dragged `dy` pixels down (up when negative) over a few
    // frames, as a finger slides a list, then released.
    void Drag(const std::string& id, float dy) {
        const ViewRect rect = Node(id).rect;
        const float x = rect.CenterX();
        const float y = rect.CenterY();
        stage.PointerDown(x, y);
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step) {
            stage.PointerMove(x, y + dy * static_cast<float>(step) / kSteps);
            Frame();
        }
        stage.PointerUp(x, y + dy);
        Frame();
    }

    // The mouse resting on the middle of the node turns its wheel, then the next frame.
    void WheelOver(const std::string& id, float notches) {
        const ViewRect rect = Node(id).rect;
        stage.PointerMove(rect.CenterX(), rect.CenterY());
        stage.Wheel(notches);
        Frame();
    }

    // The scroll area `id` of the frame last built.
    const ViewTree::ScrollArea& Area(const std::string& id) {
        const ViewTree& tree = stage.Tree();
        for (std::size_t i = 0; i < tree.ScrollAreaCount(); ++i)
            if (tree.Area(i).id == id) return tree.Area(i);
        throw std::logic_error("no scroll area " + id);
    }

    GameHarness h;
    ViewStage stage{h.app};
    double time = 0;
};

} // namespace testing_support
