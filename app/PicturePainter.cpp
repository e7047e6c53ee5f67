/*
 * Draws a view node's picture by looking its name up in a fixed table and calling the function
 * stored there with the node's two colours and, for containers, its fill. Each function layers
 * shapes in a PictureFrame from back to front, so the order of calls decides what hides what. A
 * name the table lacks is offered to MineralPainter, and a plain rounded panel stands in when that
 * declines too. Nothing is stored between calls, but several pictures deliberately reach outside
 * their rectangle.
 */
#include "app/PicturePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "app/MineralPainter.h"
#include "app/Painter.h"
#include "app/PictureFrame.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265358979F;

using Frame = PictureFrame;

// A heap of ore standing on (u0..u1, v), `height` high, with a few stones catching the light.
void OreHeap(Painter& p, const Frame& f, float u0, float u1, float v, float height, ViewColor ore, ViewColor dark) {
    // An empty load must stop here: the stones below have a size of their own and would still show
    // on a heap of no height.
    if (height <= 0) return;
    const float cu = (u0 + u1) / 2;
    const float ru = (u1 - u0) / 2;
    // The ellipse is centred on v, so its lower half hangs below the base line. Callers hide that
    // half behind boards or let it merge with ore already drawn.
    p.Ellipse(f.X(cu), f.Y(v), f.W(ru), f.H(height), ore, dark);
    for (int i = 0; i < 5; ++i) {
        // Spreads the stones evenly at -0.6, -0.3, 0, 0.3 and 0.6 of the half width, clear of the
        // heap's thin ends.
        const float su = cu + ru * (-0.6F + 0.3F * static_cast<float>(i));
        // The remainder runs 0, 1, 2, 0, 1, putting the stones at 0.25, 0.425, 0.6, 0.25 and 0.425
        // of the height. It looks scattered yet is the same on each draw, so the ore does not
        // flicker.
        const float sv = v + height * (0.25F + 0.35F * static_cast<float>((i * 7) % 3) / 2);
        // Radii alternate between 0.04 and 0.06 picture heights and do not shrink with a low heap.
        p.Circle(f.X(su), f.Y(sv), f.H(0.04F + 0.02F * static_cast<float>(i % 2)), ore.Scaled(1.25F));
    }
}

void Coin(Painter& p, const Frame& f, ViewColor face, ViewColor rim) {
    p.Circle(f.X(0.5F), f.Y(0.5F), f.H(0.48F), rim);
    // Both radii are taken in heights to keep the face round in a frame that is not square. Its
    // centre sits 0.02 above the rim's, leaving 0.11 of rim below the face but only 0.07 above,
    // which gives the coin thickness.
    p.Ellipse(f.X(0.5F), f.Y(0.52F), f.H(0.39F), f.H(0.39F), face.Scaled(1.15F), face);
    p.Circle(f.X(0.5F), f.Y(0.52F), f.H(0.25F), face.Scaled(0.92F));
    p.Ellipse(f.X(0.38F), f.Y(0.68F), f.H(0.1F), f.H(0.06F), {255, 255, 255, 170}, {255, 255, 255, 40});
    Line(p, f, 0.5F, 0.38F, 0.5F, 0.66F, 0.045F, rim.WithAlpha(200));
}

void Gem(Painter& p, const Frame& f, ViewColor light, ViewColor dark) {
    // The corner count has to be written out because it cannot be deduced from a braced list. It
    // must match the points given: too small does not compile, too large adds default corners.
    // This dark outline stays visible as the border of the lighter facets.
    Poly<5>(p, f, {{{0.22F, 0.88F}, {0.78F, 0.88F}, {0.98F, 0.6F}, {0.5F, 0.04F}, {0.02F, 0.6F}}}, dark);
    Poly<4>(p, f, {{{0.26F, 0.84F}, {0.74F, 0.84F}, {0.9F, 0.6F}, {0.1F, 0.6F}}}, light.Scaled(1.2F));
    // Starts at 0.56 while the facet above ends at 0.6, so a dark band 0.04 high separates the
    // two.
    Poly<3>(p, f, {{{0.12F, 0.56F}, {0.88F, 0.56F}, {0.5F, 0.1F}}}, light);
    Poly<3>(p, f, {{{0.3F, 0.8F}, {0.45F, 0.8F}, {0.28F, 0.62F}}}, {255, 255, 255, 190});
}

void ArrowUp(Painter& p, const Frame& f, ViewColor color, ViewColor dark) {
    // An arrow is not convex and Polygon takes convex shapes only, so head and stem are separate
    // pieces. The white pair comes first and slightly larger, leaving a rim that reaches up to
    // 0.04 outside the frame.
    Poly<3>(p, f, {{{-0.04F, 0.46F}, {0.5F, 1.04F}, {1.04F, 0.46F}}}, {255, 255, 255, 255});
    Poly<4>(p, f, {{{0.24F, -0.03F}, {0.76F, -0.03F}, {0.76F, 0.5F}, {0.24F, 0.5F}}}, {255, 255, 255, 255});
    Poly<3>(p, f, {{{0.06F, 0.5F}, {0.5F, 0.96F}, {0.94F, 0.5F}}}, color);
    // The stem runs to 0.52, past the head's base at 0.5, because two feathered edges that merely
    // touched would let the white show through.
    Poly<4>(p, f, {{{0.31F, 0.04F}, {0.69F, 0.04F}, {0.69F, 0.52F}, {0.31F, 0.52F}}}, dark);
}

void ArrowDown(Painter& p, const Frame& f, ViewColor color, ViewColor dark) {
    const ViewColor rim{255, 255, 255, 255};
    // Both white pieces must precede the coloured ones; drawn in turn with them, the stem's rim
    // would cut across the head.
    Poly<3>(p, f, {{{-0.06F, 0.5F}, {0.5F, -0.06F}, {1.06F, 0.5F}}}, rim);
    Poly<4>(p, f, {{{0.22F, 1.04F}, {0.78F, 1.04F}, {0.78F, 0.46F}, {0.22F, 0.46F}}}, rim);
    Poly<3>(p, f, {{{0.06F, 0.5F}, {0.5F, 0.04F}, {0.94F, 0.5F}}}, dark);
    Poly<4>(p, f, {{{0.3F, 0.96F}, {0.7F, 0.96F}, {0.7F, 0.46F}, {0.3F, 0.46F}}}, color);
    // Covers only the part of the head left of the centre line, so the right side stays dark and
    // the head looks folded.
    Poly<3>(p, f, {{{0.16F, 0.5F}, {0.5F, 0.16F}, {0.5F, 0.5F}}}, color);
}

// The down arrow turned a quarter: its tip at the left (or, mirrored, the right) middle.
void ArrowSide(Painter& p, const Frame& f, ViewColor color, ViewColor dark, bool right) {
    // Swaps the axes of a down-arrow point and, for the right arrow, mirrors the result. The tip
    // (0.5, 0.04) becomes (0.04, 0.5) facing left and (0.96, 0.5) facing right. Mirroring reverses
    // the turning order, which Polygon accepts.
    const auto at = [right](float x, float y) {
        return right ? std::array<float, 2>{1 - y, x} : std::array<float, 2>{y, x};
    };
    const auto tri = [&](std::array<float, 2> a, std::array<float, 2> b, std::array<float, 2> c, ViewColor colour) {
        Poly<3>(p, f, {{{a[0], a[1]}, {b[0], b[1]}, {c[0], c[1]}}}, colour);
    };
    const auto quad = [&](std::array<float, 2> a, std::array<float, 2> b, std::array<float, 2> c,
                          std::array<float, 2> d, ViewColor colour) {
        Poly<4>(p, f, {{{a[0], a[1]}, {b[0], b[1]}, {c[0], c[1]}, {d[0], d[1]}}}, colour);
    };
    const ViewColor rim{255, 255, 255, 255};
    // These are ArrowDown's own coordinates, so a change to its shape has to be repeated here to
    // keep the four directions matching.
    tri(at(-0.06F, 0.5F), at(0.5F, -0.06F), at(1.06F, 0.5F), rim);
    quad(at(0.22F, 1.04F), at(0.78F, 1.04F), at(0.78F, 0.46F), at(0.22F, 0.46F), rim);
    tri(at(0.06F, 0.5F), at(0.5F, 0.04F), at(0.94F, 0.5F), dark);
    quad(at(0.3F, 0.96F), at(0.7F, 0.96F), at(0.7F, 0.46F), at(0.3F, 0.46F), color);
    tri(at(0.16F, 0.5F), at(0.5F, 0.16F), at(0.5F, 0.5F), color);
}

void Crate(Painter& p, const Frame& f, ViewColor ore, ViewColor dark, float fill) {
    // The heap's base at 0.68 lies under the boards' top edge at 0.72, and the boards drawn next
    // hide its lower half. A full crate heaps up to 0.68 + 0.42 = 1.1, a tenth above the frame.
    OreHeap(p, f, 0.08F, 0.92F, 0.68F, 0.42F * fill, ore, dark);
    CrateBoards(p, f);
}

void Cabin(Painter& p, const Frame& f, ViewColor ore, ViewColor dark, float fill) {
    CabinBack(p, f);
    // The heap on top has a fixed height, so without this test an empty cabin would still show ore
    // on its floor.
    if (fill > 0) {
        // The level rises from the floor at 0.07 to 0.69: half full gives 0.07 + 0.31 = 0.38.
        // Clamping keeps an overfull value from pushing the ore through the roof.
        const float top = 0.07F + 0.62F * std::clamp(fill, 0.0F, 1.0F);
        p.RoundRect(f.R(0.08F, 0.07F, 0.92F, top), 0, ore, dark);
        // A low heap over the flat top of the load breaks up its straight edge; its lower half
        // merges with the ore beneath.
        OreHeap(p, f, 0.1F, 0.9F, top, 0.08F, ore, dark);
    }
    // Bars and rims go last so that the ore appears to be behind them.
    CabinFront(p, f);
}

void OreBin(Painter& p, const Frame& f, ViewColor ore, ViewColor dark, float fill) {
    // Drawn before the bin, whose front hides everything below the lip at 0.8. A full bin heaps up
    // to 0.78 + 0.5 = 1.28, well above the frame.
    OreHeap(p, f, 0.1F, 0.9F, 0.78F, 0.5F * fill, ore, dark);
    Poly<4>(p, f, {{{0.0F, 0.8F}, {1.0F, 0.8F}, {0.9F, 0.0F}, {0.1F, 0.0F}}}, {92, 96, 110, 255});
    // Inset from the darker shape behind it, which remains as the bin's edge.
    Poly<4>(p, f, {{{0.06F, 0.76F}, {0.94F, 0.76F}, {0.86F, 0.05F}, {0.14F, 0.05F}}}, {122, 126, 140, 255});
    Line(p, f, 0.0F, 0.8F, 1.0F, 0.8F, 0.05F, {70, 72, 84, 255});
    for (float u : {0.3F, 0.5F, 0.7F})
        Line(p, f, u, 0.1F, u, 0.7F, 0.02F, {90, 94, 108, 255});
}

void RockFace(Painter& p, const Frame& f, ViewColor rock, ViewColor ore) {
    // The base for the whole face. Some boulders pass its edge: the one at v 0.95 with radius 0.12
    // ends at 1.07.
    p.RoundRect(f.R(0.0F, 0.0F, 1.0F, 1.0F), f.H(0.04F), rock.Scaled(1.1F), rock.Scaled(0.8F));
    // Boulders making up the face, and the seams of ore in them.
    for (const auto& s : kFaceStones)
        p.Ellipse(f.X(s[0]), f.Y(s[1]), f.H(s[2]) * 1.1F, f.H(s[2]), rock.Scaled(1.18F), rock.Scaled(0.92F));
    int i = 0;
    for (const auto& n : kFaceOre) {
        // Sizes cycle through 0.045, 0.06 and 0.075, so the fourth seam is as small as the first.
        // The counter advances inside this expression and is used nowhere else.
        const float r = 0.045F + 0.015F * static_cast<float>(i++ % 3);
        // Half the diamond's width, converted so that it is as wide as it is high: in a frame
        // twice as wide as high, 0.06 becomes 0.03.
        const float rw = f.Across(r);
        Poly<4>(p, f, {{{n[0], n[1] + r}, {n[0] + rw, n[1]}, {n[0], n[1] - r}, {n[0] - rw, n[1]}}}, ore);
        // The glint sits up and to the left of the centre and scales with its seam.
        p.Circle(f.X(n[0] - rw * 0.3F), f.Y(n[1] + r * 0.3F), f.H(r * 0.3F), {255, 255, 255, 200});
    }
}

void Lamp(Painter& p, const Frame& f, ViewColor bulb, ViewColor glow) {
    // The light goes under the lamp itself and has a radius of 1.2 heights, so it spreads from 1.5
    // down to -0.9, far past the frame on purpose.
    p.Glow(f.X(0.5F), f.Y(0.3F), f.H(1.2F), glow);
    Line(p, f, 0.5F, 1.0F, 0.5F, 0.45F, 0.025F, {40, 30, 24, 255});
    // The shade covers the lower end of the cord, and the bulb drawn next covers the shade's
    // narrow bottom.
    Poly<4>(p, f, {{{0.36F, 0.48F}, {0.64F, 0.48F}, {0.56F, 0.38F}, {0.44F, 0.38F}}}, {60, 50, 44, 255});
    p.Circle(f.X(0.5F), f.Y(0.3F), f.H(0.11F), bulb);
    p.Circle(f.X(0.47F), f.Y(0.33F), f.H(0.04F), {255, 255, 255, 220});
}

void Headframe(Painter& p, const Frame& f, ViewColor wood, ViewColor dark) {
    // Legs and braces of the tower over the shaft.
    Line(p, f, 0.1F, 0.0F, 0.4F, 0.92F, 0.035F, dark);
    // Mirrors the left leg about u = 0.5, as the braces below mirror each other; move them in
    // pairs.
    Line(p, f, 0.9F, 0.0F, 0.6F, 0.92F, 0.035F, dark);
    Line(p, f, 0.18F, 0.2F, 0.82F, 0.2F, 0.02F, dark);
    Line(p, f, 0.26F, 0.45F, 0.74F, 0.45F, 0.02F, dark);
    // The diagonals join opposite ends of the two crossbars. Their upper parts disappear behind
    // the hut, which is drawn later.
    Line(p, f, 0.18F, 0.2F, 0.74F, 0.45F, 0.015F, dark.WithAlpha(200));
    Line(p, f, 0.82F, 0.2F, 0.26F, 0.45F, 0.015F, dark.WithAlpha(200));
    // The operator's hut, lit from inside.
    p.Shadow(f.R(0.16F, 0.35F, 0.84F, 0.76F), f.H(0.02F), f.H(0.03F), {0, 0, 0, 80});
    p.RoundRect(f.R(0.16F, 0.37F, 0.84F, 0.76F), f.H(0.02F), wood, wood.Scaled(0.8F));
    // Inset by 0.06 at the sides, leaving the wood as a wall around the lit opening.
    p.RoundRect(f.R(0.22F, 0.41F, 0.78F, 0.71F), f.H(0.02F), {255, 226, 160, 255}, {240, 180, 110, 255});
    // The roof's base at 0.75 overlaps the hut's top at 0.76, so no gap opens between them.
    Poly<3>(p, f, {{{0.08F, 0.75F}, {0.92F, 0.75F}, {0.5F, 0.86F}}}, dark);
    // The wheel the cable runs over.
    p.Circle(f.X(0.5F), f.Y(0.92F), f.H(0.075F), dark);
    // Smaller discs over the dark one leave a dark rim 0.02 wide and a dark hub.
    p.Circle(f.X(0.5F), f.Y(0.92F), f.H(0.055F), {160, 150, 150, 255});
    p.Circle(f.X(0.5F), f.Y(0.92F), f.H(0.02F), dark);
    // Three strokes at 0, 60 and 120 degrees run right through the hub, which makes six spokes.
    for (int i = 0; i < 3; ++i) {
        const float a = kPi * static_cast<float>(i) / 3;
        // Scaling by height over width does what Across does: it keeps the spokes equally long in
        // a frame that is not square.
        const float du = std::cos(a) * 0.05F * f.rect.h / f.rect.w;
        const float dv = std::sin(a) * 0.05F;
        Line(p, f, 0.5F - du, 0.92F - dv, 0.5F + du, 0.92F + dv, 0.008F, dark);
    }
}

void WarehouseBuilding(Painter& p, const Frame& f, ViewColor wall, ViewColor roof) {
    p.Shadow(f.R(0.05F, -0.02F, 0.95F, 0.74F), f.H(0.02F), f.H(0.03F), {0, 0, 0, 70});
    p.RoundRect(f.R(0.05F, 0.0F, 0.95F, 0.74F), f.H(0.01F), wall, wall.Scaled(0.8F));
    // Ribs stand at 0.14, 0.24 and so on to 0.94, nine in all. The last is 0.01 short of the
    // limit, enough that accumulated rounding cannot add or drop one.
    for (float u = 0.14F; u < 0.95F; u += 0.1F)
        Line(p, f, u, 0.02F, u, 0.72F, 0.006F, wall.Scaled(0.72F));
    // The roof comes after the ribs to cover their tops, and its eaves reach 0.02 beyond the frame
    // on both sides.
    Poly<4>(p, f, {{{-0.02F, 0.72F}, {1.02F, 0.72F}, {0.8F, 0.98F}, {0.2F, 0.98F}}}, roof);
    Line(p, f, -0.02F, 0.72F, 1.02F, 0.72F, 0.018F, roof.Scaled(0.7F));
    // The open door the transporters walk into, under a little lamp.
    p.RoundRect(f.R(0.05F, 0.0F, 0.3F, 0.44F), f.H(0.02F), {110, 70, 48, 255}, {84, 52, 36, 255});
    // Inset at the sides and top but flush at the ground, so the lighter panel behind it reads as
    // a door frame without a sill. Both panels also cover the wall ribs behind the doorway.
    p.RoundRect(f.R(0.07F, 0.0F, 0.28F, 0.42F), f.H(0.02F), {58, 34, 24, 255}, {34, 20, 14, 255});
    p.Glow(f.X(0.175F), f.Y(0.5F), f.H(0.1F), {255, 236, 170, 200});
    p.Circle(f.X(0.175F), f.Y(0.5F), f.H(0.02F), {255, 246, 210, 255});
}

void Hills(Painter& p, const Frame& f, ViewColor near, ViewColor far) {
    const std::array<std::array<float, 3>, 5> back{
        {{0.05F, 0.2F, 0.3F}, {0.3F, 0.3F, 0.25F}, {0.55F, 0.25F, 0.3F}, {0.8F, 0.35F, 0.25F}, {1.0F, 0.2F, 0.2F}}};
    // The second number sets both the centre's height and part of the radius: 0.2 gives a top at
    // 0.2 + 0.65 = 0.85, and 0.35 gives 1.15. The bottoms land at -0.45 alike, below the frame.
    for (const auto& h : back)
        p.Ellipse(f.X(h[0]), f.Y(h[1]), f.W(h[2]), f.H(h[1] + 0.45F), far, far);
    const std::array<std::array<float, 3>, 4> front{
        {{0.15F, 0.0F, 0.28F}, {0.45F, 0.05F, 0.2F}, {0.7F, 0.0F, 0.26F}, {0.95F, 0.02F, 0.22F}}};
    // The near row is drawn over the far one and stays lower, with tops between 0.55 and 0.6.
    // Widths here are in frame widths, so hills stretch with a wide frame instead of staying
    // round.
    for (const auto& h : front)
        p.Ellipse(f.X(h[0]), f.Y(h[1]), f.W(h[2]), f.H(0.55F), near, near);
}

void Cloud(Painter& p, const Frame& f, ViewColor light, ViewColor shade) {
    // The shaded underside goes first. It reaches down to 0.02, while the lowest light puff stops
    // at 0.11, and that strip is what shows.
    p.Ellipse(f.X(0.5F), f.Y(0.3F), f.W(0.48F), f.H(0.28F), shade, shade);
    p.Ellipse(f.X(0.32F), f.Y(0.45F), f.W(0.22F), f.H(0.35F), light, light);
    p.Ellipse(f.X(0.6F), f.Y(0.55F), f.W(0.26F), f.H(0.42F), light, light);
    p.Ellipse(f.X(0.5F), f.Y(0.35F), f.W(0.44F), f.H(0.24F), light, light);
}

void Pickaxe(Painter& p, const Frame& f, ViewColor head, ViewColor handle) {
    Line(p, f, 0.18F, 0.08F, 0.72F, 0.82F, 0.05F, handle);
    // The head is two strokes meeting where the handle ends, hiding the handle's tip. Both dark
    // strokes precede the bright, thinner ones; otherwise the second dark stroke would cover the
    // first bright one at the bend.
    Line(p, f, 0.3F, 0.96F, 0.72F, 0.82F, 0.06F, head.Scaled(0.8F));
    Line(p, f, 0.72F, 0.82F, 0.94F, 0.45F, 0.06F, head.Scaled(0.8F));
    Line(p, f, 0.32F, 0.94F, 0.72F, 0.82F, 0.04F, head);
    Line(p, f, 0.72F, 0.82F, 0.92F, 0.47F, 0.04F, head);
}

void Barrier(Painter& p, const Frame& f, ViewColor rock, ViewColor planks) {
    p.RoundRect(f.R(0.0F, 0.0F, 1.0F, 1.0F), f.H(0.06F), rock.Scaled(0.7F), rock.Scaled(0.5F));
    // Centre and radius of the stones, the radius in picture heights. The list runs from the
    // bottom up, so upper stones overlap the lower ones.
    const std::array<std::array<float, 3>, 8> stones{{{0.1F, 0.15F, 0.2F},
                                                      {0.32F, 0.22F, 0.24F},
                                                      {0.55F, 0.15F, 0.22F},
                                                      {0.8F, 0.2F, 0.24F},
                                                      {0.18F, 0.55F, 0.22F},
                                                      {0.45F, 0.6F, 0.26F},
                                                      {0.75F, 0.62F, 0.22F},
                                                      {0.92F, 0.85F, 0.18F}}};
    for (const auto& s : stones)
        p.Ellipse(f.X(s[0]), f.Y(s[1]), f.H(s[2]) * 1.3F, f.H(s[2]), rock.Scaled(1.15F), rock.Scaled(0.85F));
    Line(p, f, 0.02F, 0.2F, 0.98F, 0.8F, 0.06F, planks);
    // The second plank is darker and lies over the first, so the crossing reads as one board on
    // top of another.
    Line(p, f, 0.02F, 0.8F, 0.98F, 0.2F, 0.06F, planks.Scaled(0.85F));
}

void Clock(Painter& p, const Frame& f, ViewColor rim, ViewColor face) {
    p.Circle(f.X(0.5F), f.Y(0.5F), f.H(0.48F), rim);
    p.Circle(f.X(0.5F), f.Y(0.5F), f.H(0.38F), face);
    // The hands share the dial's centre: a long one pointing straight up and a shorter one to the
    // right, showing three o'clock.
    Line(p, f, 0.5F, 0.5F, 0.5F, 0.78F, 0.05F, rim);
    Line(p, f, 0.5F, 0.5F, 0.7F, 0.5F, 0.05F, rim);
}

void ManagerSlot(Painter& p, const Frame& f, ViewColor figure, ViewColor badge) {
    // An empty seat: a worker's outline waiting for someone to be hired.
    p.Circle(f.X(0.5F), f.Y(0.68F), f.H(0.15F), figure);
    p.RoundRect(f.R(0.24F, 0.02F, 0.76F, 0.48F), f.H(0.16F), figure, figure);
    // A white disc 0.03 larger than the badge sets it off from the figure it overlaps.
    p.Circle(f.X(0.78F), f.Y(0.24F), f.H(0.17F), {255, 255, 255, 255});
    p.Circle(f.X(0.78F), f.Y(0.24F), f.H(0.14F), badge);
    Line(p, f, 0.78F, 0.16F, 0.78F, 0.32F, 0.025F, {255, 255, 255, 255});
    // Converts the vertical arm's half length of 0.08 heights into widths, so both arms of the
    // plus sign are equally long.
    const float du = f.Across(0.08F);
    Line(p, f, 0.78F - du, 0.24F, 0.78F + du, 0.24F, 0.025F, {255, 255, 255, 255});
}

void TapHint(Painter& p, const Frame& f, ViewColor bubble, ViewColor hand) {
    p.Shadow(f.R(0.1F, 0.12F, 0.9F, 0.92F), f.H(0.4F), f.H(0.06F), {0, 0, 0, 70});
    // The bubble's tail is drawn first so that the circle covers its wide end, leaving only the
    // point sticking out.
    Poly<3>(p, f, {{{0.38F, 0.24F}, {0.62F, 0.24F}, {0.5F, 0.0F}}}, bubble);
    p.Circle(f.X(0.5F), f.Y(0.56F), f.H(0.4F), bubble);
    // This rectangle is in frame widths across while the circle is sized in heights, so the ring
    // follows the circle's edge exactly only in a square frame. The 2 is in logical pixels.
    p.RoundRectRing(f.R(0.1F, 0.16F, 0.9F, 0.96F), f.H(0.4F), 2, hand);
    // A finger pointing down at the station.
    p.RoundRect(f.R(0.34F, 0.5F, 0.68F, 0.78F), f.H(0.08F), hand.Scaled(1.1F), hand);
    Line(p, f, 0.42F, 0.52F, 0.42F, 0.3F, 0.055F, hand);
}

void Music(Painter& p, const Frame& f, ViewColor color) {
    p.Ellipse(f.X(0.3F), f.Y(0.24F), f.W(0.15F), f.H(0.11F), color, color);
    // The second note is the first one moved by (0.44, 0.1), stem included. The beam relies on
    // that shift to meet the tops of both stems.
    p.Ellipse(f.X(0.74F), f.Y(0.34F), f.W(0.15F), f.H(0.11F), color, color);
    Line(p, f, 0.42F, 0.26F, 0.42F, 0.86F, 0.05F, color);
    Line(p, f, 0.86F, 0.36F, 0.86F, 0.96F, 0.05F, color);
    Line(p, f, 0.42F, 0.86F, 0.86F, 0.96F, 0.08F, color);
}

void Speaker(Painter& p, const Frame& f, ViewColor color) {
    Poly<4>(p, f, {{{0.06F, 0.36F}, {0.28F, 0.36F}, {0.28F, 0.64F}, {0.06F, 0.64F}}}, color);
    // The cone begins at 0.26, inside the box that ends at 0.28, so no seam shows between them.
    Poly<4>(p, f, {{{0.26F, 0.36F}, {0.55F, 0.1F}, {0.55F, 0.9F}, {0.26F, 0.64F}}}, color);
    // Both sound waves share one centre and sweep, so they stay parallel; only their radii differ.
    Arc(p, f, 0.56F, 0.5F, 0.18F, -50, 50, 0.045F, color);
    Arc(p, f, 0.56F, 0.5F, 0.33F, -50, 50, 0.045F, color);
}

void Muted(Painter& p, const Frame& f, ViewColor slash) {
    // A fully transparent second colour means the sound is on. Without the early return the white
    // stroke below would still be drawn.
    if (slash.a == 0) return;
    // The wider white stroke leaves a border of 0.035 that separates the slash from the icon
    // beneath.
    Line(p, f, 0.08F, 0.08F, 0.92F, 0.92F, 0.1F, {255, 255, 255, 255});
    Line(p, f, 0.08F, 0.08F, 0.92F, 0.92F, 0.065F, slash);
}

void Bolt(Painter& p, const Frame& f, ViewColor color) {
    Poly<4>(p, f, {{{0.55F, 1.0F}, {0.82F, 1.0F}, {0.55F, 0.52F}, {0.2F, 0.44F}}}, color);
    Poly<4>(p, f, {{{0.2F, 0.44F}, {0.8F, 0.58F}, {0.45F, 0.0F}, {0.42F, 0.3F}}}, color);
}

void RockChunk(Painter& p, const Frame& f, ViewColor rock, ViewColor glint) {
    Poly<5>(p, f, {{{0.2F, 0.1F}, {0.8F, 0.0F}, {1.0F, 0.55F}, {0.6F, 1.0F}, {0.0F, 0.7F}}}, rock);
    p.Circle(f.X(0.5F), f.Y(0.55F), f.H(0.14F), glint);
}

void Nugget(Painter& p, const Frame& f, ViewColor ore, ViewColor dark) {
    Poly<4>(p, f, {{{0.5F, 1.0F}, {1.0F, 0.5F}, {0.5F, 0.0F}, {0.0F, 0.5F}}}, dark);
    // Margins are 0.15 at the top and sides but 0.2 at the bottom, so the dark edge looks heavier
    // underneath.
    Poly<4>(p, f, {{{0.5F, 0.85F}, {0.85F, 0.5F}, {0.5F, 0.2F}, {0.15F, 0.5F}}}, ore);
}

void Pebble(Painter& p, const Frame& f, ViewColor light, ViewColor dark) {
    // A translucent shadow, lower and further right than the stone. It thins from alpha 120 at its
    // centre to 40 at the rim.
    p.Ellipse(f.X(0.5F), f.Y(0.45F), f.W(0.5F), f.H(0.45F), dark.WithAlpha(120), dark.WithAlpha(40));
    p.Ellipse(f.X(0.45F), f.Y(0.55F), f.W(0.42F), f.H(0.4F), light, light.Scaled(0.85F));
}

void Sun(Painter& p, const Frame& f, ViewColor core, ViewColor glow) {
    // The halo reaches 0.6 from the centre, a tenth of the height past the frame's top and bottom.
    // Its strength is set here, not by the node's colour.
    p.Glow(f.X(0.5F), f.Y(0.5F), f.H(0.6F), glow.WithAlpha(110));
    p.Circle(f.X(0.5F), f.Y(0.5F), f.H(0.32F), core);
}

// A folded map of three panels with a dashed way across and a pin at its end.
void WorldMapPicture(Painter& p, const Frame& f, ViewColor paper, ViewColor ink) {
    Poly<4>(p, f, {{{0.04F, 0.18F}, {0.36F, 0.06F}, {0.36F, 0.86F}, {0.04F, 0.96F}}}, paper);
    // The middle panel shares its side corners with both neighbours, and its darker shade makes
    // the fold. Move shared corners together or the paper tears.
    Poly<4>(p, f, {{{0.36F, 0.06F}, {0.66F, 0.18F}, {0.66F, 0.96F}, {0.36F, 0.86F}}}, paper.Scaled(0.88F));
    Poly<4>(p, f, {{{0.66F, 0.18F}, {0.96F, 0.06F}, {0.96F, 0.86F}, {0.66F, 0.96F}}}, paper);
    Line(p, f, 0.14F, 0.3F, 0.26F, 0.42F, 0.035F, ink);
    Line(p, f, 0.38F, 0.5F, 0.5F, 0.46F, 0.035F, ink);
    Line(p, f, 0.6F, 0.5F, 0.7F, 0.6F, 0.035F, ink);
    p.Circle(f.X(0.8F), f.Y(0.72F), f.H(0.12F), {220, 60, 40, 255});
    p.Circle(f.X(0.8F), f.Y(0.72F), f.H(0.05F), {255, 255, 255, 255});
}

// A closed padlock: the shackle over a solid body with its keyhole.
void Padlock(Painter& p, const Frame& f, ViewColor body, ViewColor shackle) {
    Line(p, f, 0.3F, 0.5F, 0.3F, 0.72F, 0.07F, shackle);
    Line(p, f, 0.7F, 0.5F, 0.7F, 0.72F, 0.07F, shackle);
    Line(p, f, 0.3F, 0.74F, 0.5F, 0.9F, 0.07F, shackle);
    Line(p, f, 0.5F, 0.9F, 0.7F, 0.74F, 0.07F, shackle);
    // The body follows the shackle because it has to cover the feet, which start at 0.5, below its
    // top edge at 0.54.
    p.RoundRect(f.R(0.16F, 0.04F, 0.84F, 0.54F), f.H(0.08F), body.Scaled(1.15F), body);
    p.Circle(f.X(0.5F), f.Y(0.32F), f.H(0.07F), shackle.Scaled(0.5F));
    Line(p, f, 0.5F, 0.16F, 0.5F, 0.3F, 0.03F, shackle.Scaled(0.5F));
}

// A wedge of cheese seen from the side, holes in its cut faces: the daily mission's emblem.
void Cheese(Painter& p, const Frame& f, ViewColor light, ViewColor dark) {
    Poly<4>(p, f, {{{0.04F, 0.1F}, {0.96F, 0.1F}, {0.96F, 0.5F}, {0.04F, 0.72F}}}, light);
    // The top face shares the edge from (0.04, 0.72) to (0.96, 0.5) with the cut face and is
    // lighter.
    Poly<3>(p, f, {{{0.04F, 0.72F}, {0.96F, 0.5F}, {0.34F, 0.94F}}}, light.Scaled(1.2F));
    Line(p, f, 0.04F, 0.1F, 0.96F, 0.1F, 0.025F, dark);
    for (const auto& hole : std::array<std::array<float, 3>, 4>{
             {{0.24F, 0.4F, 0.09F}, {0.58F, 0.27F, 0.07F}, {0.8F, 0.4F, 0.05F}, {0.46F, 0.5F, 0.04F}}})
        p.Circle(f.X(hole[0]), f.Y(hole[1]), f.H(hole[2]), dark);
    // Flattened, unlike the round holes of the cut face, because it lies on the top face seen at a
    // slant.
    p.Ellipse(f.X(0.5F), f.Y(0.74F), f.H(0.07F), f.H(0.03F), dark, dark);
}

// A wrapped gift box with a ribbon and a bow: the daily gifts' emblem.
void GiftBox(Painter& p, const Frame& f, ViewColor box, ViewColor ribbon) {
    p.RoundRect(f.R(0.1F, 0.04F, 0.9F, 0.6F), f.H(0.06F), box.Scaled(1.15F), box);
    p.RoundRect(f.R(0.04F, 0.56F, 0.96F, 0.74F), f.H(0.05F), box.Scaled(1.3F), box.Scaled(1.05F));
    // The ribbon runs to the lid's top at 0.74, so it must come after both box and lid.
    p.RoundRect(f.R(0.42F, 0.04F, 0.58F, 0.74F), 0, ribbon.Scaled(1.15F), ribbon);
    p.Ellipse(f.X(0.34F), f.Y(0.82F), f.W(0.16F), f.H(0.1F), ribbon.Scaled(1.2F), ribbon);
    p.Ellipse(f.X(0.66F), f.Y(0.82F), f.W(0.16F), f.H(0.1F), ribbon.Scaled(1.2F), ribbon);
    // The loops meet at u = 0.5, and the knot covers the place where they touch.
    p.Circle(f.X(0.5F), f.Y(0.78F), f.H(0.07F), ribbon.Scaled(0.85F));
}

// A round pink piglet with little wings, seen from the side, its snout ahead: facing left, or
// mirrored to face right.
void Piglet(Painter& p, const Frame& f, ViewColor body, ViewColor dark, bool right) {
    // Mirrors positions only: the snout at 0.1 moves to 0.9. Radii are passed unmirrored, as the
    // ellipses are symmetrical.
    auto u = [right](float value) { return right ? 1.0F - value : value; };
    const ViewColor wing{255, 255, 255, 235};
    // The far wing behind the body, the legs under it.
    p.Ellipse(f.X(u(0.62F)), f.Y(0.8F), f.W(0.16F), f.H(0.12F), wing.Scaled(0.9F), wing.Scaled(0.8F));
    // Leg tops at 0.3 are hidden by the body drawn next, whose underside is at 0.17.
    for (const float leg : {0.38F, 0.5F, 0.66F, 0.78F})
        Line(p, f, u(leg), 0.3F, u(leg), 0.1F, 0.045F, dark);
    p.Ellipse(f.X(u(0.58F)), f.Y(0.45F), f.W(0.34F), f.H(0.28F), body.Scaled(1.12F), body);
    // The curly tail.
    Arc(p, f, u(0.95F), 0.55F, 0.06F, 0, 5.0F, 0.02F, dark);
    // The head with its ear, eye and snout.
    p.Circle(f.X(u(0.28F)), f.Y(0.56F), f.H(0.22F), body.Scaled(1.08F));
    // Mirroring reverses this triangle's turning order, which Polygon allows.
    Poly<3>(p, f, {{{u(0.28F), 0.74F}, {u(0.4F), 0.92F}, {u(0.44F), 0.7F}}}, body.Scaled(0.9F));
    p.Circle(f.X(u(0.25F)), f.Y(0.62F), f.H(0.035F), {40, 30, 40, 255});
    p.Ellipse(f.X(u(0.1F)), f.Y(0.5F), f.W(0.08F), f.H(0.09F), body.Scaled(0.92F), dark);
    p.Circle(f.X(u(0.08F)), f.Y(0.53F), f.H(0.018F), dark.Scaled(0.6F));
    p.Circle(f.X(u(0.08F)), f.Y(0.47F), f.H(0.018F), dark.Scaled(0.6F));
    // The near wing over the back.
    p.Ellipse(f.X(u(0.56F)), f.Y(0.74F), f.W(0.15F), f.H(0.12F), wing, wing.Scaled(0.85F));
}

using Drawing = void (*)(Painter&, const Frame&, const ViewNode&);

// A picture by name and the code that draws it.
struct Entry {
    // Views a string literal, which lives as long as the program.
    std::string_view name;
    // The table's lambdas capture nothing, which is what lets them convert to this plain function
    // pointer.
    Drawing draw;
};

// The size must equal the number of entries. Too small does not compile; too large compiles but
// leaves trailing entries with a null draw pointer. Each lambda picks the node fields its picture
// needs, and new pictures are added here.
const std::array<Entry, 33> kPictures{{
    {"coin", [](Painter& p, const Frame& f, const ViewNode& n) { Coin(p, f, n.color, n.secondary); }},
    {"gem", [](Painter& p, const Frame& f, const ViewNode& n) { Gem(p, f, n.color, n.secondary); }},
    {"arrowUp", [](Painter& p, const Frame& f, const ViewNode& n) { ArrowUp(p, f, n.color, n.secondary); }},
    {"arrowDown", [](Painter& p, const Frame& f, const ViewNode& n) { ArrowDown(p, f, n.color, n.secondary); }},
    {"arrowLeft", [](Painter& p, const Frame& f, const ViewNode& n) { ArrowSide(p, f, n.color, n.secondary, false); }},
    {"arrowRight", [](Painter& p, const Frame& f, const ViewNode& n) { ArrowSide(p, f, n.color, n.secondary, true); }},
    {"crate", [](Painter& p, const Frame& f, const ViewNode& n) { Crate(p, f, n.color, n.secondary, n.fill); }},
    {"cabin", [](Painter& p, const Frame& f, const ViewNode& n) { Cabin(p, f, n.color, n.secondary, n.fill); }},
    {"oreBin", [](Painter& p, const Frame& f, const ViewNode& n) { OreBin(p, f, n.color, n.secondary, n.fill); }},
    {"rockFace", [](Painter& p, const Frame& f, const ViewNode& n) { RockFace(p, f, n.color, n.secondary); }},
    {"lamp", [](Painter& p, const Frame& f, const ViewNode& n) { Lamp(p, f, n.color, n.secondary); }},
    {"headframe", [](Painter& p, const Frame& f, const ViewNode& n) { Headframe(p, f, n.color, n.secondary); }},
    {"warehouse", [](Painter& p, const Frame& f, const ViewNode& n) { WarehouseBuilding(p, f, n.color, n.secondary); }},
    {"hills", [](Painter& p, const Frame& f, const ViewNode& n) { Hills(p, f, n.color, n.secondary); }},
    {"cloud", [](Painter& p, const Frame& f, const ViewNode& n) { Cloud(p, f, n.color, n.secondary); }},
    {"pickaxe", [](Painter& p, const Frame& f, const ViewNode& n) { Pickaxe(p, f, n.color, n.secondary); }},
    {"barrier", [](Painter& p, const Frame& f, const ViewNode& n) { Barrier(p, f, n.color, n.secondary); }},
    {"clock", [](Painter& p, const Frame& f, const ViewNode& n) { Clock(p, f, n.color, n.secondary); }},
    {"managerSlot", [](Painter& p, const Frame& f, const ViewNode& n) { ManagerSlot(p, f, n.color, n.secondary); }},
    {"tapHint", [](Painter& p, const Frame& f, const ViewNode& n) { TapHint(p, f, n.color, n.secondary); }},
    {"music",
     [](Painter& p, const Frame& f, const ViewNode& n) {
         Music(p, f, n.color);
         // The secondary colour is the mute slash here, not a shade of the note, and it has to be
         // drawn over it.
         Muted(p, f, n.secondary);
     }},
    {"sound",
     [](Painter& p, const Frame& f, const ViewNode& n) {
         Speaker(p, f, n.color);
         Muted(p, f, n.secondary);
     }},
    {"bolt", [](Painter& p, const Frame& f, const ViewNode& n) { Bolt(p, f, n.color); }},
    {"rockChunk", [](Painter& p, const Frame& f, const ViewNode& n) { RockChunk(p, f, n.color, n.secondary); }},
    {"nugget", [](Painter& p, const Frame& f, const ViewNode& n) { Nugget(p, f, n.color, n.secondary); }},
    {"sun", [](Painter& p, const Frame& f, const ViewNode& n) { Sun(p, f, n.color, n.secondary); }},
    {"pebble", [](Painter& p, const Frame& f, const ViewNode& n) { Pebble(p, f, n.color, n.secondary); }},
    {"worldMap", [](Painter& p, const Frame& f, const ViewNode& n) { WorldMapPicture(p, f, n.color, n.secondary); }},
    {"padlock", [](Painter& p, const Frame& f, const ViewNode& n) { Padlock(p, f, n.color, n.secondary); }},
    {"cheese", [](Painter& p, const Frame& f, const ViewNode& n) { Cheese(p, f, n.color, n.secondary); }},
    {"giftBox", [](Painter& p, const Frame& f, const ViewNode& n) { GiftBox(p, f, n.color, n.secondary); }},
    {"pigletLeft", [](Painter& p, const Frame& f, const ViewNode& n) { Piglet(p, f, n.color, n.secondary, false); }},
    {"pigletRight", [](Painter& p, const Frame& f, const ViewNode& n) { Piglet(p, f, n.color, n.secondary, true); }},
}};

// A linear, case-sensitive search. The pointer leads into the constant table, so callers may keep
// it but do not own it.
const Entry* Find(std::string_view name) {
    for (const auto& entry : kPictures)
        if (entry.name == name) return &entry;
    return nullptr;
}

} // namespace

// Asks the same two sources that Draw tries. Draw also accepts unknown names and paints a panel
// for them, so this is how a caller can tell the difference beforehand.
bool PicturePainter::Known(const std::string& picture) {
    return Find(picture) != nullptr || MineralPainter::Known(picture);
}

void PicturePainter::Draw(Painter& painter, const ViewNode& node, const ViewRect& rect) {
    // Nothing to show, and a zero width would make PictureFrame::Across divide by zero.
    if (rect.w <= 0 || rect.h <= 0) return;
    const Frame frame{rect};
    // The table is asked first, so a name found in it never reaches the mineral painter.
    if (const Entry* entry = Find(node.picture)) {
        entry->draw(painter, frame, node);
        return;
    }
    if (MineralPainter::Draw(painter, node, rect)) return;
    // An unknown name still gives a visible panel in the node's colours. The corner radius is a
    // fifth of the shorter side: 8 for a 100 by 40 rectangle.
    painter.RoundRect(rect, std::min(rect.w, rect.h) * 0.2F, node.color, node.secondary);
}

} // namespace app
