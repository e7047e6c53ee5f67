#pragma once
// What stays put on screen drawn once: the nodes of a frame that look as they did for a while
// (the rock, the rooms, the labels nobody changes) kept together in one opaque picture of the
// screen, copied without blending, with only what moves drawn over it each frame.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/Letterbox.h"
#include "ui/ViewNode.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace app {

// Decides, frame by frame, which of the drawn nodes come from the kept picture. A node may only
// be taken into it when it looked the same for `kSettleFrames` frames and nothing drawn over the
// screen before it (in tree order) reaches where it shows: then drawing the kept picture first
// and the rest after gives the very same pixels as drawing every node in order. The picture is
// drawn again only when one of its nodes changes or leaves (a purchase, a resize, a popup), or
// when nodes have settled beside it for a while.
class StillLayer {
public:
    // Frames a node must look the same before it joins the picture: a label that changes every
    // few frames (a running cash count) stays out of it.
    static constexpr std::uint64_t kSettleFrames = 30;
    // Frames a settled node must go without anything moving over it before it joins: a room a
    // worker swings into now and then stays out rather than have the picture drawn again each
    // time.
    static constexpr std::uint64_t kQuietFrames = 120;

    enum class Plan : std::uint8_t {
        Direct, // draw every node
        Reuse,  // copy the picture, then draw the nodes not in it
        Redraw, // draw the nodes in it into the picture first
    };

    // The renderer must outlive the layer.
    explicit StillLayer(SDL_Renderer* renderer);
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // Starts a frame of `outputWidth` x `outputHeight` pixels in `box`.
    void Begin(const Letterbox& box, int outputWidth, int outputHeight);
    // The next drawn node, in drawing order: `look` stands for everything that shapes its pixels,
    // `reach` (logical pixels) holds every pixel it may touch.
    void Add(std::uint64_t look, const ViewRect& reach);
    // Decides how this frame is drawn, after every node was added.
    Plan Decide();
    // Whether the `index`th node added comes from the picture (Reuse and Redraw only).
    bool InLayer(std::size_t index) const { return inLayer[index] != 0; }
    // The picture to draw into (Redraw) and copy from: as large as the output, the same pixels.
    SDL_Texture* Texture() const { return texture; }
    // Lets the picture and its texture go: the next frames are drawn whole until nodes settle
    // again.
    void Forget();
    // Whether a picture's texture is held (at most one, as large as the output).
    bool Holding() const { return texture != nullptr; }

    // How often the picture was drawn, for the benchmarks and tests.
    std::size_t Redraws() const { return redraws; }
    // How many of this frame's nodes came from the picture (0 for a frame drawn whole).
    std::size_t Kept() const { return kept; }

private:
    struct Node {
        std::uint64_t look;
        ViewRect reach;
    };
    // A coarse grid over the screen marking where nodes drawn after the picture reach.
    class Cover {
    public:
        void Reset(const Letterbox& screen);
        void Mark(const ViewRect& reach);
        bool Hit(const ViewRect& reach) const;

    private:
        // The cells from (x0, y0) to (x1, y1), both included.
        struct Span {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        };
        // The cells a rectangle touches, clamped to the grid; false when it lies off the grid.
        bool Cells(const ViewRect& reach, Span& span) const;
        int columns = 0;
        int rows = 0;
        std::vector<std::uint8_t> cells;
    };
    // Which nodes the picture would hold if drawn now: those settled and not covered.
    std::size_t PlanFresh();
    // Whether the picture kept still fits this frame, marking the nodes it holds.
    bool Match();
    bool EnsureTexture();

    SDL_Renderer* renderer;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;

    Letterbox box;
    int outputWidth = 0;
    int outputHeight = 0;
    std::vector<Node> nodes;
    std::vector<std::uint8_t> inLayer;
    std::vector<std::uint8_t> fresh;
    Cover cover;

    // Of each look, this frame and the one before: the frame it was first seen in without a
    // break, and the last one in which something moving reached it (0: never).
    struct Seen {
        std::uint64_t first = 0;
        std::uint64_t covered = 0;
    };
    std::unordered_map<std::uint64_t, Seen> seen;
    std::unordered_map<std::uint64_t, Seen> seenBefore;
    std::uint64_t frame = 0;

    // The looks the picture holds, in drawing order, and where it was drawn.
    std::vector<std::uint64_t> held;
    bool valid = false;
    Letterbox heldBox;
    int heldWidth = 0;
    int heldHeight = 0;
    // Frames in a row in which settled nodes were drawn beside the picture, not from it.
    std::uint64_t waiting = 0;
    std::size_t redraws = 0;
    std::size_t kept = 0;
};

} // namespace app
