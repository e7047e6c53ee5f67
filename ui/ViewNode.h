#pragma once
// The few kinds of node every screen of the game is laid out with. A builder fills them from the
// scene's state each frame; the front-end only knows how to draw these kinds and how to send a
// tap back to the button a node stands for.

#include <cstdint>
#include <functional>
#include <string>

class GUIButton;

// What a node draws as.
enum class ViewKind : std::uint8_t {
    Panel,  // a rounded rectangle with a vertical gradient and a soft shadow
    Label,  // a line (or lines) of text
    Button, // a panel with a label on it that maps a tap to a game button or a callback
    Image,  // a named picture drawn by code, with a fill amount
    Bar,    // a track with a filled part
    Figure, // a worker drawn by code: skin, clip, facing
};

enum class ViewAlign : std::uint8_t { Left, Center, Right };

// A colour with straight (not premultiplied) alpha.
struct ViewColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    bool operator==(const ViewColor&) const = default;
    ViewColor WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    // Lighter (factor > 1) or darker (factor < 1), alpha kept.
    ViewColor Scaled(float factor) const;
    // The colour `t` (0 to 1) of the way toward `other`.
    ViewColor Mix(ViewColor other, float t) const;
    // 0xRRGGBBAA, for cache keys.
    std::uint32_t Packed() const;
};

// A rectangle in logical screen pixels: x to the right, y down.
struct ViewRect {
    float x = 0, y = 0, w = 0, h = 0;

    bool operator==(const ViewRect&) const = default;
    bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool Intersects(const ViewRect& other) const {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
    float CenterX() const { return x + w / 2; }
    float CenterY() const { return y + h / 2; }
    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    // The same centre, grown (or shrunk) by `factor`.
    ViewRect Scaled(float factor) const;
    // Shrunk by `by` on every side.
    ViewRect Inset(float by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
};

// One node of a layout. Which fields count depends on the kind; the rest keep their defaults.
struct ViewNode {
    ViewKind kind = ViewKind::Panel;
    ViewRect rect;
    // Index of the parent node in its tree, -1 for a top-level node. A tap on a child (the icon
    // on a button) belongs to the nearest button above it.
    std::int32_t parent = -1;
    // An on-screen interface element (HUD, popups) rather than a thing in the mine: a press over
    // one never reaches the mine's buttons under it.
    bool interface = false;
    // Drawn but never touched: a pointer goes through it to whatever is under it (a hint's arrow).
    bool touchThrough = false;
    // A name the tests and the screenshot checks find the node by ("shaft.0.crate").
    std::string id;
    // The scroll area of its tree the node slides in and is cut to, -1 for none: only the part
    // inside the area is drawn or takes a press.
    std::int32_t scrollArea = -1;

    // Panel and button face (top of the gradient), label text, image tint, bar fill, figure's
    // accent (the ore it carries).
    ViewColor color{255, 255, 255, 255};
    // Bottom of a panel's gradient, a bar's track, an image's second colour.
    ViewColor secondary{255, 255, 255, 255};
    // Panel and button border; alpha 0 for none.
    ViewColor border{0, 0, 0, 0};
    float borderWidth = 0;
    float radius = 0;
    // How far the soft shadow falls below the node, in logical pixels; 0 for none.
    float shadow = 0;

    // Label and button text.
    std::string text;
    float textSize = 16;
    ViewColor textColor{255, 255, 255, 255};
    // A dark rim around the letters keeps white text readable on any ground; alpha 0 for none.
    ViewColor textOutline{0, 0, 0, 0};
    ViewAlign align = ViewAlign::Center;
    bool bold = false;

    // Button: the game's button it taps, or a callback for interface buttons of our own.
    GUIButton* button = nullptr;
    std::function<void()> onClick;
    // Drawn dimmed when false; a dead game button ignores the tap itself.
    bool enabled = true;
    // The pressed look: 1.1 while held.
    float scale = 1;

    // Image: the picture's name. Figure: the skin's name.
    std::string picture;
    // Image and bar fill amount, 0 to 1.
    float fill = 1;

    // Figure: the animation clip, seconds into it, playback speed and facing.
    std::string clip;
    float clipTime = 0;
    float clipSpeed = 1;
    bool facingLeft = false;
    // Figure: carries a load of ore (drawn in `color`).
    bool carrying = false;

    // Back to a blank node of `kind`, keeping the text buffers' storage for the next frame.
    void Reset(ViewKind newKind);
};
