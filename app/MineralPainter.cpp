#include "app/MineralPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "app/Painter.h"
#include "app/PictureFrame.h"

namespace app {

namespace {

using Frame = PictureFrame;

// How a mine's ore is shaped: Gold in round nuggets, Diamond in pointed crystals, Ruby in cut gems.
enum class Ore : std::uint8_t { Nugget, Crystal, Gem };

// One piece of ore centred on (u, v), about `r` picture heights from its middle to its edge.
void OrePiece(Painter& p, const Frame& f, float u, float v, float r, ViewColor ore, ViewColor dark, Ore kind) {
    const float rw = f.Across(r);
    switch (kind) {
    case Ore::Nugget:
        // A lump with a shaded underside and a shine on top.
        p.Circle(f.X(u + rw * 0.12F), f.Y(v - r * 0.12F), f.H(r), dark);
        p.Circle(f.X(u), f.Y(v), f.H(r * 0.86F), ore);
        p.Circle(f.X(u - rw * 0.5F), f.Y(v - r * 0.2F), f.H(r * 0.5F), ore);
        p.Circle(f.X(u - rw * 0.3F), f.Y(v + r * 0.3F), f.H(r * 0.26F), {255, 255, 255, 190});
        break;
    case Ore::Crystal:
        // A tall six-sided crystal, its shaded face on the right and a glint down its left.
        Poly<6>(p, f,
                {{{u, v + r * 1.5F},
                  {u + rw * 0.55F, v + r * 0.8F},
                  {u + rw * 0.55F, v - r * 0.8F},
                  {u, v - r * 1.3F},
                  {u - rw * 0.55F, v - r * 0.8F},
                  {u - rw * 0.55F, v + r * 0.8F}}},
                dark);
        Poly<4>(
            p, f,
            {{{u, v + r * 1.42F}, {u, v - r * 1.2F}, {u - rw * 0.47F, v - r * 0.74F}, {u - rw * 0.47F, v + r * 0.76F}}},
            ore);
        Line(p, f, u - rw * 0.3F, v + r * 0.7F, u - rw * 0.3F, v - r * 0.5F, r * 0.09F, {255, 255, 255, 210});
        break;
    case Ore::Gem:
        // A cut stone: a dark rim, a lighter table, a white facet catching the light.
        Poly<5>(p, f,
                {{{u - rw * 0.5F, v + r * 0.75F},
                  {u + rw * 0.5F, v + r * 0.75F},
                  {u + rw, v + r * 0.1F},
                  {u, v - r},
                  {u - rw, v + r * 0.1F}}},
                dark);
        Poly<4>(p, f,
                {{{u - rw * 0.4F, v + r * 0.6F},
                  {u + rw * 0.4F, v + r * 0.6F},
                  {u + rw * 0.6F, v + r * 0.12F},
                  {u - rw * 0.6F, v + r * 0.12F}}},
                ore.Scaled(1.2F));
        Poly<3>(p, f, {{{u - rw * 0.75F, v + r * 0.05F}, {u + rw * 0.75F, v + r * 0.05F}, {u, v - r * 0.8F}}}, ore);
        Poly<3>(p, f,
                {{{u - rw * 0.35F, v + r * 0.55F}, {u - rw * 0.1F, v + r * 0.55F}, {u - rw * 0.4F, v + r * 0.2F}}},
                {255, 255, 255, 200});
        break;
    }
}

// A heap of ore standing on (u0..u1, v), `height` high, its top pieces showing the ore's shape.
void Heap(Painter& p, const Frame& f, float u0, float u1, float v, float height, ViewColor ore, ViewColor dark,
          Ore kind) {
    if (height <= 0) return;
    const float cu = (u0 + u1) / 2;
    const float ru = (u1 - u0) / 2;
    p.Ellipse(f.X(cu), f.Y(v), f.W(ru), f.H(height), kind == Ore::Nugget ? ore : ore.Mix(dark, 0.45F), dark);
    const float piece = std::min(0.11F, height * 0.4F);
    for (int i = 0; i < 5; ++i) {
        const float su = cu + ru * (-0.62F + 0.31F * static_cast<float>(i));
        const float lift = 1.0F - std::fabs(static_cast<float>(i) - 2.0F) / 2.6F;
        const float sv = v + height * (0.2F + 0.45F * lift);
        OrePiece(p, f, su, sv, piece * (0.8F + 0.1F * static_cast<float>((i * 7) % 3)), ore, dark, kind);
    }
}

void Crate(Painter& p, const Frame& f, ViewColor ore, ViewColor dark, float fill, Ore kind) {
    Heap(p, f, 0.08F, 0.92F, 0.68F, 0.42F * std::clamp(fill, 0.0F, 1.0F), ore, dark, kind);
    CrateBoards(p, f);
}

void Cabin(Painter& p, const Frame& f, ViewColor ore, ViewColor dark, float fill, Ore kind) {
    CabinBack(p, f);
    if (fill > 0) {
        const float top = 0.07F + 0.62F * std::clamp(fill, 0.0F, 1.0F);
        p.RoundRect(f.R(0.08F, 0.07F, 0.92F, top), 0, ore.Mix(dark, 0.35F), dark);
        Heap(p, f, 0.1F, 0.9F, top, 0.1F, ore, dark, kind);
    }
    CabinFront(p, f);
}

// The rock face at a room's far end: the bare rock broken into blocks, with ore showing.
void Face(Painter& p, const Frame& f, ViewColor rock, ViewColor ore, ViewColor dark, Ore kind) {
    p.RoundRect(f.R(0.0F, 0.0F, 1.0F, 1.0F), f.H(0.04F), rock.Scaled(1.12F), rock.Scaled(0.8F));
    for (const auto& s : kFaceStones) {
        const float r = s[2];
        const float rw = f.Across(r);
        if (kind == Ore::Crystal) {
            // Diamond's rock splits along flat planes into sharp blocks.
            Poly<5>(p, f,
                    {{{s[0] - rw, s[1] + r * 0.3F},
                      {s[0] - rw * 0.2F, s[1] + r},
                      {s[0] + rw, s[1] + r * 0.5F},
                      {s[0] + rw * 0.7F, s[1] - r * 0.8F},
                      {s[0] - rw * 0.6F, s[1] - r}}},
                    rock.Scaled(1.22F));
            Line(p, f, s[0] - rw * 0.2F, s[1] + r, s[0] + rw * 0.7F, s[1] - r * 0.8F, 0.012F, rock.Scaled(0.85F));
        } else {
            p.Ellipse(f.X(s[0]), f.Y(s[1]), f.H(r) * 1.1F, f.H(r), rock.Scaled(1.2F), rock.Scaled(0.92F));
        }
    }
    if (kind == Ore::Gem) {
        // Ruby's seams: red veins running through the rock between the gems.
        const ViewColor vein = ore.Mix(rock, 0.45F);
        Line(p, f, 0.05F, 0.62F, 0.45F, 0.5F, 0.016F, vein);
        Line(p, f, 0.45F, 0.5F, 0.95F, 0.66F, 0.016F, vein);
        Line(p, f, 0.3F, 0.05F, 0.6F, 0.28F, 0.014F, vein);
    }
    int i = 0;
    for (const auto& at : kFaceOre)
        OrePiece(p, f, at[0], at[1], 0.05F + 0.015F * static_cast<float>(i++ % 3), ore, dark, kind);
}

// Where the specks of ore in a room's walls sit: the same in every shaft, so one room texture
// serves them all.
constexpr std::array<std::array<float, 3>, 9> kWallSpecks{{{0.06F, 0.7F, 0.022F},
                                                           {0.14F, 0.32F, 0.018F},
                                                           {0.27F, 0.84F, 0.016F},
                                                           {0.33F, 0.5F, 0.02F},
                                                           {0.46F, 0.24F, 0.017F},
                                                           {0.52F, 0.7F, 0.021F},
                                                           {0.63F, 0.42F, 0.016F},
                                                           {0.71F, 0.82F, 0.019F},
                                                           {0.77F, 0.3F, 0.02F}}};

// A shaft's room as the mine's rock gives it: the walls with their grain and specks of ore, and
// the rock face at the far end where the miners dig (the part of the room between the floor
// boards and the roof beam, right of the last post).
void Room(Painter& p, const Frame& f, ViewColor rock, ViewColor ore, Ore kind) {
    const float radius = f.H(0.055F);
    p.RoundRect(f.R(0.0F, 0.0F, 1.0F, 1.0F), radius, rock.Scaled(0.8F), rock.Scaled(0.52F));
    const ViewColor grain = kind == Ore::Crystal ? rock.Scaled(1.12F).WithAlpha(150) : rock.Scaled(0.6F).WithAlpha(170);
    switch (kind) {
    case Ore::Nugget:
        // Gold's rock lies in warm layers.
        for (float v : {0.3F, 0.56F, 0.78F}) {
            Line(p, f, 0.02F, v, 0.3F, v + 0.03F, 0.012F, grain);
            Line(p, f, 0.3F, v + 0.03F, 0.56F, v - 0.01F, 0.012F, grain);
            Line(p, f, 0.56F, v - 0.01F, 0.8F, v + 0.02F, 0.012F, grain);
        }
        break;
    case Ore::Crystal:
        // Diamond's rock is cold and cracked in straight lines.
        Line(p, f, 0.05F, 0.86F, 0.16F, 0.6F, 0.01F, grain);
        Line(p, f, 0.16F, 0.6F, 0.12F, 0.36F, 0.01F, grain);
        Line(p, f, 0.4F, 0.9F, 0.5F, 0.66F, 0.01F, grain);
        Line(p, f, 0.5F, 0.66F, 0.62F, 0.58F, 0.01F, grain);
        Line(p, f, 0.66F, 0.36F, 0.76F, 0.2F, 0.01F, grain);
        Line(p, f, 0.28F, 0.3F, 0.38F, 0.16F, 0.01F, grain);
        break;
    case Ore::Gem:
        // Ruby's rock is dark, with red veins winding through it.
        Arc(p, f, 0.22F, 0.2F, 0.5F, 20, 80, 0.012F, ore.Mix(rock, 0.6F).WithAlpha(200));
        Arc(p, f, 0.6F, 0.95F, 0.45F, 200, 270, 0.012F, ore.Mix(rock, 0.6F).WithAlpha(200));
        Line(p, f, 0.02F, 0.45F, 0.3F, 0.52F, 0.01F, grain);
        Line(p, f, 0.44F, 0.36F, 0.78F, 0.4F, 0.01F, grain);
        break;
    }
    for (const auto& s : kWallSpecks) {
        if (kind == Ore::Nugget) {
            p.Circle(f.X(s[0]), f.Y(s[1]), f.H(s[2]), ore.WithAlpha(200));
        } else {
            const float rw = f.Across(s[2]);
            Poly<4>(p, f,
                    {{{s[0], s[1] + s[2] * 1.4F}, {s[0] + rw, s[1]}, {s[0], s[1] - s[2] * 1.4F}, {s[0] - rw, s[1]}}},
                    ore.WithAlpha(210));
        }
    }
    Face(p, Frame{f.R(0.817F, 0.093F, 1.0F, 0.907F)}, rock, ore, ore.Mix(rock, 0.55F).Scaled(0.8F), kind);
    p.RoundRectRing(f.R(0.0F, 0.0F, 1.0F, 1.0F), radius, 2, rock.Scaled(0.35F));
}

// A glint on a rock face; `level` (0 to 1) is how bright it twinkles at this moment.
void Spark(Painter& p, const Frame& f, ViewColor light, ViewColor glow, float level) {
    const float lit = std::clamp(level, 0.0F, 1.0F);
    const float s = 0.3F + 0.7F * lit;
    const auto alpha = static_cast<std::uint8_t>(90.0F + 165.0F * lit);
    p.Glow(f.X(0.5F), f.Y(0.5F), f.H(0.32F * s), glow.WithAlpha(static_cast<std::uint8_t>(alpha / 2)));
    const float w = 0.08F * s;
    Poly<4>(p, f, {{{0.5F, 0.5F + 0.48F * s}, {0.5F + w, 0.5F}, {0.5F, 0.5F - 0.48F * s}, {0.5F - w, 0.5F}}},
            light.WithAlpha(alpha));
    Poly<4>(p, f, {{{0.5F - 0.36F * s, 0.5F}, {0.5F, 0.5F + w}, {0.5F + 0.36F * s, 0.5F}, {0.5F, 0.5F - w}}},
            light.WithAlpha(alpha));
    p.Circle(f.X(0.5F), f.Y(0.5F), f.H(0.07F * s), {255, 255, 255, alpha});
}

// What a picture of a mine is of.
enum class Piece : std::uint8_t { Room, Crate, Cabin, Collect };

struct Entry {
    std::string_view name;
    Piece piece;
    Ore ore;
};

constexpr Entry kPictures[] = {
    {"GoldRoom", Piece::Room, Ore::Nugget},
    {"DiamondRoom", Piece::Room, Ore::Crystal},
    {"RubyRoom", Piece::Room, Ore::Gem},
    {"GoldCrate", Piece::Crate, Ore::Nugget},
    {"DiamondCrate", Piece::Crate, Ore::Crystal},
    {"RubyCrate", Piece::Crate, Ore::Gem},
    {"GoldOnCabin", Piece::Cabin, Ore::Nugget},
    {"DiamondOnCabin", Piece::Cabin, Ore::Crystal},
    {"RubyOnCabin", Piece::Cabin, Ore::Gem},
    {"GoldCollect", Piece::Collect, Ore::Nugget},
    {"DiamondCollect", Piece::Collect, Ore::Crystal},
    {"RubyCollect", Piece::Collect, Ore::Gem},
};

constexpr std::string_view kSpark = "spark";

const Entry* Find(std::string_view name) {
    for (const auto& entry : kPictures)
        if (entry.name == name) return &entry;
    return nullptr;
}

} // namespace

bool MineralPainter::Known(const std::string& picture) { return picture == kSpark || Find(picture) != nullptr; }

bool MineralPainter::Draw(Painter& painter, const ViewNode& node, const ViewRect& rect) {
    const Frame f{rect};
    if (node.picture == kSpark) {
        Spark(painter, f, node.color, node.secondary, node.fill);
        return true;
    }
    const Entry* entry = Find(node.picture);
    if (!entry) return false;
    switch (entry->piece) {
    case Piece::Room: Room(painter, f, node.color, node.secondary, entry->ore); break;
    case Piece::Crate: Crate(painter, f, node.color, node.secondary, node.fill, entry->ore); break;
    case Piece::Cabin: Cabin(painter, f, node.color, node.secondary, node.fill, entry->ore); break;
    case Piece::Collect:
        // Crystals stand taller than they are wide; the piece fills its square either way.
        OrePiece(painter, f, 0.5F, 0.5F, entry->ore == Ore::Crystal ? 0.32F : 0.42F, node.color, node.secondary,
                 entry->ore);
        break;
    }
    return true;
}

} // namespace app
