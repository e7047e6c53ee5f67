#include "app/FigurePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "app/Painter.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265358979F;
// How often a clip's main motion comes round, per second: a walker's stride, a digger's strike,
// a picker's peck, the slow breath of one at rest.
constexpr float kStride = 1.7F;
constexpr float kStrike = 1.1F;
constexpr float kPeck = 2.6F;
constexpr float kRest = 0.5F;

// How grand a worker skin is: each tier adds its own pieces over the plain look, so a glance tells
// which skin a worker wears.
enum class Tier { Classic, Epic, Legend };

// The look of a skin: what the worker wears.
struct Outfit {
    ViewColor shirt;
    ViewColor trousers;
    ViewColor hat;
    bool helmet = true; // miners' helmets; managers wear their hair
    ViewColor tie{0, 0, 0, 0};
    Tier tier = Tier::Classic;
    // The belt, the collar band and the badges of the grander skins.
    ViewColor trim{80, 54, 34, 255};
    // The pickaxe's head, light and dark.
    ViewColor toolHead{190, 194, 204, 255};
    ViewColor toolHeadDark{120, 124, 136, 255};
};

// The epic skins are cut from crystal: violet cloth, a pale helmet with goggles and a crystal crest,
// cyan trim and a crystal pickaxe.
constexpr ViewColor kCrystal{120, 230, 255, 255};
constexpr ViewColor kCrystalDark{56, 150, 214, 255};
// The legend skins are royal: red and gold, a crowned golden helmet, a cape and a golden pickaxe.
constexpr ViewColor kGold{255, 214, 80, 255};
constexpr ViewColor kGoldDark{206, 150, 30, 255};
constexpr ViewColor kCape{150, 24, 44, 255};

bool Has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

Outfit OutfitOf(std::string_view skin) {
    Outfit o{{240, 140, 50, 255}, {70, 92, 150, 255}, {255, 205, 40, 255}};
    if (Has(skin, "manager")) {
        o.helmet = false;
        o.hat = {92, 56, 34, 255};
        if (skin == "manager1") {
            o.shirt = {54, 54, 66, 255};
            o.tie = {255, 200, 60, 255};
        } else if (skin == "manager2") {
            o.shirt = {84, 108, 156, 255};
            o.tie = {210, 50, 50, 255};
        } else if (skin == "manager3") {
            o.shirt = {150, 104, 70, 255};
            o.tie = {70, 150, 80, 255};
        } else {
            o.shirt = {126, 64, 170, 255};
            o.tie = {255, 210, 70, 255};
            o.hat = {250, 210, 80, 255};
        }
        o.trousers = o.shirt.Scaled(0.7F);
        return o;
    }
    if (Has(skin, "miner2")) {
        o.shirt = {92, 170, 96, 255};
        o.trousers = {74, 84, 110, 255};
        o.hat = {245, 245, 240, 255};
    } else if (Has(skin, "miner3")) {
        o.shirt = {72, 134, 204, 255};
        o.trousers = {54, 84, 140, 255};
        o.hat = {255, 150, 44, 255};
    }
    if (Has(skin, "Epic")) {
        o.tier = Tier::Epic;
        o.shirt = {150, 84, 206, 255};
        o.trousers = {62, 52, 116, 255};
        o.hat = {224, 206, 255, 255};
        o.trim = kCrystal;
        o.toolHead = kCrystal;
        o.toolHeadDark = kCrystalDark;
    } else if (Has(skin, "Legend")) {
        o.tier = Tier::Legend;
        o.shirt = {204, 42, 56, 255};
        o.trousers = {92, 30, 44, 255};
        o.hat = kGold;
        o.trim = kGold;
        o.toolHead = kGold;
        o.toolHeadDark = kGoldDark;
    }
    return o;
}

// The figure's own unit box: u across (0.5 is the middle, larger is the way it faces), v up from
// the feet; mirrored when it faces left.
struct Body {
    ViewRect rect;
    bool mirror;
    float X(float u) const { return rect.x + (mirror ? 1 - u : u) * rect.w; }
    float Y(float v) const { return rect.Bottom() - v * rect.h; }
    float H(float v) const { return v * rect.h; }
};

void Limb(Painter& p, const Body& b, float u0, float v0, float u1, float v1, float r, ViewColor c) {
    p.Capsule(b.X(u0), b.Y(v0), b.X(u1), b.Y(v1), b.H(r), c);
}

// The pickaxe held at (u, v) pointing at `angle` (degrees, 0 = the way the worker faces).
void PickaxeAt(Painter& p, const Body& b, float u, float v, float angle, float length, const Outfit& o) {
    const float a = angle * kPi / 180;
    const float aspect = b.rect.h / b.rect.w;
    const float eu = u + std::cos(a) * length * aspect;
    const float ev = v + std::sin(a) * length;
    Limb(p, b, u - std::cos(a) * 0.05F * aspect, v - std::sin(a) * 0.05F, eu, ev, 0.022F, {150, 96, 52, 255});
    // The head lies across the handle's end.
    const float hu = -std::sin(a) * 0.13F * aspect;
    const float hv = std::cos(a) * 0.13F;
    Limb(p, b, eu - hu, ev - hv, eu + hu * 0.8F, ev + hv * 0.8F, 0.03F, o.toolHeadDark);
    Limb(p, b, eu - hu * 0.95F, ev - hv * 0.95F, eu + hu * 0.75F, ev + hv * 0.75F, 0.018F, o.toolHead);
}

// A polygon of the figure's unit box.
template <std::size_t N> void Shape(Painter& p, const Body& b, const std::array<ViewPoint, N>& uv, ViewColor color) {
    std::array<ViewPoint, N> points{};
    for (std::size_t i = 0; i < N; ++i)
        points[i] = {b.X(uv[i].x), b.Y(uv[i].y)};
    p.Polygon(points.data(), N, color);
}

// The legend skins' cape, hanging from the shoulders down the back and swinging as the worker
// walks.
void Cape(Painter& p, const Body& b, float shoulderV, float stride) {
    const float swing = 0.05F * std::fabs(stride);
    Shape<4>(p, b, {{{0.4F, shoulderV + 0.02F}, {0.56F, shoulderV + 0.02F}, {0.5F, 0.16F}, {0.2F - swing, 0.2F}}},
             kCape);
    Limb(p, b, 0.2F - swing, 0.2F, 0.5F, 0.16F, 0.018F, kGold);
}

// What sits on a grand skin's helmet: goggles and a crystal crest for the epic ones, a crown with
// a ruby for the legends.
void HelmetCrest(Painter& p, const Body& b, Tier tier, float headV) {
    if (tier == Tier::Epic) {
        p.Capsule(b.X(0.36F), b.Y(headV + 0.035F), b.X(0.66F), b.Y(headV + 0.035F), b.H(0.022F), {70, 56, 96, 255});
        p.Circle(b.X(0.6F), b.Y(headV + 0.04F), b.H(0.04F), kCrystalDark);
        p.Circle(b.X(0.6F), b.Y(headV + 0.04F), b.H(0.027F), kCrystal);
        Shape<4>(p, b, {{{0.5F, headV + 0.29F}, {0.55F, headV + 0.2F}, {0.5F, headV + 0.13F}, {0.45F, headV + 0.2F}}},
                 kCrystal);
    } else if (tier == Tier::Legend) {
        for (const float u : {0.38F, 0.5F, 0.62F})
            Shape<3>(p, b, {{{u - 0.05F, headV + 0.13F}, {u + 0.05F, headV + 0.13F}, {u, headV + 0.25F}}}, kGold);
        p.Capsule(b.X(0.37F), b.Y(headV + 0.13F), b.X(0.63F), b.Y(headV + 0.13F), b.H(0.02F), kGoldDark);
        p.Circle(b.X(0.5F), b.Y(headV + 0.17F), b.H(0.025F), {220, 30, 60, 255});
    }
}

} // namespace

void FigurePainter::Draw(Painter& p, const ViewNode& node, const ViewRect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    const std::string_view skin = node.picture;
    const std::string_view clip = node.clip;
    const Outfit o = OutfitOf(skin);
    const Body b{rect, node.facingLeft};
    const float t = node.clipTime;
    const bool manager = !o.helmet;
    const bool miner = !manager && !Has(skin, "miner2") && !Has(skin, "miner3");

    const bool walking = clip == "Walk" || clip == "Collect";
    const bool digging = clip == "Digging";
    const bool picking = clip == "Pick";
    const float stride = walking ? std::sin(t * 2 * kPi * kStride) : 0.0F;
    // At work the body bobs once every few strokes, so a cycle of the clip holds whole bobs.
    const float bobRate = digging ? kStrike / 2 : picking ? kPeck / 5 : kRest;
    const float bob = walking ? 0.018F * std::fabs(stride) : 0.01F * std::sin(t * 2 * kPi * bobRate);
    const float crouch = picking ? 0.05F : 0.0F;

    // Shadow on the ground.
    p.Ellipse(b.X(0.5F), b.Y(0.02F), b.H(0.2F), b.H(0.035F), {0, 0, 0, 70}, {0, 0, 0, 0});
    if (o.tier == Tier::Legend) Cape(p, b, 0.64F - crouch + bob, stride);

    // Legs and boots.
    const float hip = 0.37F - crouch;
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0F : -1.0F;
        const float foot = 0.5F + (side == 0 ? 0.06F : -0.06F) + 0.11F * stride * sign;
        const ViewColor leg = side == 0 ? o.trousers : o.trousers.Scaled(0.85F);
        Limb(p, b, 0.5F + (side == 0 ? 0.05F : -0.05F), hip + bob, foot, 0.07F, 0.062F, leg);
        p.Ellipse(b.X(foot + 0.03F), b.Y(0.045F), b.H(0.07F), b.H(0.04F), {70, 46, 30, 255}, {50, 32, 22, 255});
    }

    const float shoulderV = 0.64F - crouch + bob;
    const float bodyTop = 0.69F - crouch + bob;
    const float bodyBottom = 0.32F - crouch + bob;

    // The ore sack a miner carries back rides on the shoulder behind the head.
    const bool sack = node.carrying && miner;
    if (sack) {
        p.Ellipse(b.X(0.34F), b.Y(shoulderV + 0.06F), b.H(0.15F), b.H(0.13F), {170, 130, 90, 255}, {130, 96, 64, 255});
        p.Ellipse(b.X(0.34F), b.Y(shoulderV + 0.15F), b.H(0.09F), b.H(0.05F), node.color, node.secondary);
    }

    // The back arm, the body, then the front arm over it.
    float handU = 0.62F;
    float handV = 0.4F - crouch + bob;
    float toolAngle = 70;
    if (digging) {
        // A slow raise and a quick strike at the rock face.
        const float cycle = std::fmod(t * kStrike, 1.0F);
        const float swing = cycle < 0.7F ? cycle / 0.7F : 1.0F - (cycle - 0.7F) / 0.3F;
        toolAngle = -20 + 140 * swing;
        const float a = toolAngle * kPi / 180;
        handU = 0.55F + std::cos(a) * 0.13F;
        handV = shoulderV + std::sin(a) * 0.13F - 0.04F;
    } else if (picking) {
        const float peck = std::fabs(std::sin(t * 2 * kPi * kPeck));
        toolAngle = -5 + 35 * peck;
        handU = 0.66F;
        handV = 0.45F + 0.04F * peck;
    } else if (walking) {
        handU = 0.5F - 0.1F * stride;
        handV = 0.42F + bob;
    }
    const ViewColor skinTone{255, 212, 170, 255};
    Limb(p, b, 0.46F, shoulderV, 0.5F + 0.1F * stride, 0.42F + bob, 0.05F, o.shirt.Scaled(0.8F));

    p.RoundRect({b.X(0.5F) - b.H(0.15F), b.Y(bodyTop), b.H(0.3F), b.H(bodyTop - bodyBottom)}, b.H(0.08F), o.shirt,
                o.shirt.Scaled(0.82F));
    if (manager) {
        // Jacket lapels and the tie.
        p.Capsule(b.X(0.5F), b.Y(bodyTop - 0.03F), b.X(0.5F), b.Y(bodyTop - 0.2F), b.H(0.028F), o.tie);
        p.RoundRect({b.X(0.5F) - b.H(0.05F), b.Y(bodyTop), b.H(0.1F), b.H(0.05F)}, b.H(0.02F), {250, 250, 250, 255},
                    {230, 230, 230, 255});
    } else {
        // Overall straps and belt.
        p.RoundRect({b.X(0.5F) - b.H(0.15F), b.Y(bodyBottom + 0.08F), b.H(0.3F), b.H(0.04F)}, 0, o.trim, o.trim);
        if (o.tier != Tier::Classic) {
            // The grand skins' collar band and the badge on the chest.
            p.RoundRect({b.X(0.5F) - b.H(0.13F), b.Y(bodyTop - 0.01F), b.H(0.26F), b.H(0.035F)}, b.H(0.015F), o.trim,
                        o.trim.Scaled(0.85F));
            p.Circle(b.X(0.56F), b.Y(bodyTop - 0.12F), b.H(0.03F), o.trim);
            p.Circle(b.X(0.56F), b.Y(bodyTop - 0.12F), b.H(0.016F), o.shirt.Scaled(0.7F));
        }
        if (o.tier == Tier::Epic) {
            // Crystals grow from both shoulders.
            for (const float side : {-1.0F, 1.0F}) {
                const float x = b.X(0.5F) + side * b.H(0.14F);
                const float y = b.Y(bodyTop - 0.04F);
                const ViewPoint crystal[] = {{x - b.H(0.06F), y + b.H(0.03F)},
                                             {x + b.H(0.06F), y + b.H(0.03F)},
                                             {x + side * b.H(0.07F), y - b.H(0.13F)}};
                p.Polygon(crystal, 3, kCrystalDark);
            }
        }
    }

    // Head, face and hat.
    const float headV = 0.8F - crouch + bob;
    p.Circle(b.X(0.5F), b.Y(headV), b.H(0.14F), skinTone);
    p.Circle(b.X(0.57F), b.Y(headV + 0.01F), b.H(0.018F), {50, 34, 26, 255});
    p.Circle(b.X(0.6F), b.Y(headV - 0.04F), b.H(0.022F), {255, 160, 140, 200});
    if (o.helmet) {
        p.Ellipse(b.X(0.5F), b.Y(headV + 0.06F), b.H(0.15F), b.H(0.1F), o.hat, o.hat.Scaled(0.85F));
        p.Capsule(b.X(0.33F), b.Y(headV + 0.04F), b.X(0.69F), b.Y(headV + 0.04F), b.H(0.025F), o.hat.Scaled(0.9F));
        if (miner) {
            p.Glow(b.X(0.66F), b.Y(headV + 0.08F), b.H(0.1F), {255, 250, 200, 160});
            p.Circle(b.X(0.65F), b.Y(headV + 0.08F), b.H(0.03F), {255, 252, 220, 255});
        }
        HelmetCrest(p, b, o.tier, headV);
    } else {
        p.Ellipse(b.X(0.47F), b.Y(headV + 0.08F), b.H(0.14F), b.H(0.075F), o.hat, o.hat);
    }

    // The transporter's load, held in front.
    if (node.carrying && !miner && !manager) {
        p.RoundRect({b.X(0.66F) - b.H(0.1F), b.Y(0.6F + bob), b.H(0.2F), b.H(0.18F)}, b.H(0.04F), {176, 128, 76, 255},
                    {130, 90, 52, 255});
        p.Ellipse(b.X(0.66F), b.Y(0.6F + bob), b.H(0.09F), b.H(0.05F), node.color, node.secondary);
        handU = 0.64F;
        handV = 0.5F + bob;
    }

    if (miner && !sack) {
        if (digging || picking) {
            PickaxeAt(p, b, handU, handV, toolAngle, picking ? 0.26F : 0.32F, o);
            if (picking && std::fmod(t * kPeck, 1.0F) < 0.15F) {
                for (int i = 0; i < 3; ++i)
                    p.Circle(b.X(0.96F + 0.03F * static_cast<float>(i)), b.Y(0.42F + 0.06F * static_cast<float>(i)),
                             b.H(0.015F), {255, 236, 140, 255});
            }
        } else {
            // Resting on the shoulder.
            PickaxeAt(p, b, 0.56F, shoulderV - 0.05F, 115, 0.28F, o);
            handU = 0.56F;
            handV = shoulderV - 0.05F;
        }
    } else if (Has(skin, "miner2") && clip == "Collect") {
        // The operator works the lever, in step with his stride.
        handV = 0.5F + 0.08F * std::sin(t * 2 * kPi * kStride);
        Limb(p, b, 0.75F, 0.3F, 0.72F, handV, 0.02F, {90, 90, 100, 255});
        handU = 0.72F;
    }
    Limb(p, b, 0.54F, shoulderV, handU, handV, 0.05F, o.shirt.Scaled(0.95F));
    p.Circle(b.X(handU), b.Y(handV), b.H(0.035F), skinTone);
}

float FigurePainter::Cycle(std::string_view clip) {
    if (clip == "Walk" || clip == "Collect") return 1 / kStride;
    if (clip == "Digging") return 2 / kStrike;
    if (clip == "Pick") return 5 / kPeck;
    return 1 / kRest;
}

int FigurePainter::Poses(std::string_view clip) {
    // Enough that a stride reads as a walk and a strike as a blow, few enough that every pose
    // of every worker on screen stays in the picture cache.
    if (clip == "Walk" || clip == "Collect") return 12;
    if (clip == "Digging") return 32;
    if (clip == "Pick") return 40;
    return 16;
}

} // namespace app
