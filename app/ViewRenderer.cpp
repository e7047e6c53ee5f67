#include "app/ViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <SDL.h>

#include "app/FigurePainter.h"
#include "app/PicturePainter.h"
#include "ui/ViewTree.h"

namespace app {

namespace {

ViewRect Around(const ViewRect& rect, ViewPoint pivot, float scale) {
    if (scale == 1) return rect;
    return {pivot.x + (rect.x - pivot.x) * scale, pivot.y + (rect.y - pivot.y) * scale, rect.w * scale, rect.h * scale};
}

// The output pixels of the logical screen.
SDL_Rect ScreenPixels(const Letterbox& letterbox) {
    return {static_cast<int>(std::floor(letterbox.offsetX)), static_cast<int>(std::floor(letterbox.offsetY)),
            static_cast<int>(std::ceil(letterbox.logicalWidth * letterbox.scale)),
            static_cast<int>(std::ceil(letterbox.logicalHeight * letterbox.scale))};
}

// The output pixels whose centres lie in `rect` (logical pixels), within the screen: a row cut
// at a list's edge stops on the same pixel edge whatever the window's scale.
SDL_Rect ClipPixels(const ViewRect& rect, const Letterbox& letterbox) {
    const SDL_Rect screen = ScreenPixels(letterbox);
    const long x0 = std::max<long>(std::lround(letterbox.ToPixelX(rect.x)), screen.x);
    const long y0 = std::max<long>(std::lround(letterbox.ToPixelY(rect.y)), screen.y);
    const long x1 = std::min<long>(std::lround(letterbox.ToPixelX(rect.Right())), screen.x + screen.w);
    const long y1 = std::min<long>(std::lround(letterbox.ToPixelY(rect.Bottom())), screen.y + screen.h);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(std::max(0L, x1 - x0)),
            static_cast<int>(std::max(0L, y1 - y0))};
}

// How far beyond its rectangle a node may paint, in logical pixels: shadows, glows, a worker's
// tools.
constexpr float kReach = 40;

// The pose a worker shows: its time folded into its clip's cycle and rounded to the nearest of
// the cycle's few poses, so poses a cycle apart look the same and share a texture.
float PoseTime(const ViewNode& node) {
    const float cycle = FigurePainter::Cycle(node.clip);
    const int poses = FigurePainter::Poses(node.clip);
    const float folded = std::fmod(node.clipTime, cycle);
    const float wrapped = folded < 0 ? folded + cycle : folded;
    const long step = std::lround(wrapped / cycle * static_cast<float>(poses)) % poses;
    return static_cast<float>(step) * cycle / static_cast<float>(poses);
}

// Everything that shapes a node's pixels, folded into one number.
class Look {
public:
    template <typename T> void Add(const T& value) { Bytes(&value, sizeof value); }
    void Add(const std::string& text) {
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    std::uint64_t Value() const { return hash; }

private:
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    }
    std::uint64_t hash = 0xcbf29ce484222325ULL;
};

// Every pixel a node may touch, in logical pixels: its rectangle with what reaches beyond it (a
// shadow, whatever a picture or a worker holds out, text taller than its place), a pixel more
// for rounding, within its cut.
ViewRect Reach(const ViewNode& node, const ViewRect& rect, float scale, const SDL_Rect& cut, const Letterbox& box,
               const ViewRect& drawn) {
    const float pixel = 2 / box.scale;
    ViewRect reach = rect;
    if (node.kind == ViewKind::Image || node.kind == ViewKind::Figure) {
        reach = drawn;
    } else {
        // Panels, buttons and bars paint within their rectangle but for the shadow, which falls
        // `shadow` below it and blurs 1.2 times as far.
        reach = rect.Inset(-std::max(0.0F, node.shadow) * 2.2F);
    }
    reach = reach.Inset(-pixel);
    if (!node.text.empty()) {
        const float lines = 1 + static_cast<float>(std::count(node.text.begin(), node.text.end(), '\n'));
        const float tall = lines * node.textSize * scale * 1.6F + 8;
        if (tall > rect.h) {
            reach.y -= (tall - rect.h) / 2;
            reach.h += tall - rect.h;
        }
    }
    const float x0 = std::max(reach.x, box.ToLogicalX(static_cast<float>(cut.x)) - pixel);
    const float y0 = std::max(reach.y, box.ToLogicalY(static_cast<float>(cut.y)) - pixel);
    const float x1 = std::min(reach.Right(), box.ToLogicalX(static_cast<float>(cut.x + cut.w)) + pixel);
    const float y1 = std::min(reach.Bottom(), box.ToLogicalY(static_cast<float>(cut.y + cut.h)) + pixel);
    return {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
}

} // namespace

ViewRenderer::ViewRenderer(SDL_Renderer* renderer_, const std::filesystem::path& fontDir)
    : renderer(renderer_), painter(renderer_), texts(renderer_, fontDir), looks(renderer_), still(renderer_) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void ViewRenderer::Clear(const Letterbox& letterbox) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, kBars.r, kBars.g, kBars.b, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect screen = ScreenPixels(letterbox);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // Opaque, so no blending: the software renderer would blend every pixel of the screen.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &screen);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, &screen);
}

void ViewRenderer::KeepStill(bool keep) {
    keepStill = keep;
    if (!keep) still.Forget();
}

void ViewRenderer::Place(const ViewTree& tree, const Letterbox& letterbox) {
    placed.clear();
    const ViewRect screen{0, 0, letterbox.logicalWidth, letterbox.logicalHeight};
    scales.assign(tree.Size(), 1.0F);
    pivots.assign(tree.Size(), ViewPoint{});
    const SDL_Rect screenPixels = ScreenPixels(letterbox);
    for (std::size_t i = 0; i < tree.Size(); ++i) {
        const ViewNode& node = tree[i];
        // A child grows with the pressed button it sits on.
        float scale = 1;
        ViewPoint pivot{};
        if (node.parent >= 0 && static_cast<std::size_t>(node.parent) < i) {
            scale = scales[static_cast<std::size_t>(node.parent)];
            pivot = pivots[static_cast<std::size_t>(node.parent)];
        }
        if (node.kind == ViewKind::Button && node.scale != 1 && scale == 1) {
            scale = node.scale;
            pivot = {node.rect.CenterX(), node.rect.CenterY()};
        }
        scales[i] = scale;
        pivots[i] = pivot;
        ViewRect rect = Around(node.rect, pivot, scale);
        if (node.kind == ViewKind::Figure) {
            // A worker stands on whole output pixels, so one walking by shows the same few
            // pictures over and over instead of a new one at every fraction of a pixel.
            rect.x = letterbox.ToLogicalX(std::round(letterbox.ToPixelX(rect.x)));
            rect.y = letterbox.ToLogicalY(std::round(letterbox.ToPixelY(rect.y)));
        }
        // Shadows and glows reach a little beyond a node.
        if (!rect.Inset(-kReach).Intersects(screen)) continue;
        const bool inArea = node.scrollArea >= 0 && static_cast<std::size_t>(node.scrollArea) < tree.ScrollAreaCount();
        const std::int32_t area = inArea ? node.scrollArea : -1;
        const SDL_Rect cut =
            inArea ? ClipPixels(tree.Area(static_cast<std::size_t>(area)).rect, letterbox) : screenPixels;
        // SDL takes an empty cut for no cut at all: an area with no pixels shows nothing.
        if (cut.w <= 0 || cut.h <= 0) continue;
        placed.push_back({i, rect, scale, area, cut});
    }
}

StillLayer::Plan ViewRenderer::PlanStill(const ViewTree& tree, const Letterbox& letterbox) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) return StillLayer::Plan::Direct;
    still.Begin(letterbox, width, height);
    for (const Placed& at : placed) {
        const ViewNode& node = tree[at.index];
        Look look;
        look.Add(node.kind);
        look.Add(at.rect);
        look.Add(at.scale);
        look.Add(at.cut);
        look.Add(node.color);
        look.Add(node.secondary);
        look.Add(node.border);
        look.Add(node.borderWidth);
        look.Add(node.radius);
        look.Add(node.shadow);
        look.Add(node.text);
        look.Add(node.textSize);
        look.Add(node.textColor);
        look.Add(node.textOutline);
        look.Add(node.align);
        look.Add(node.bold);
        look.Add(node.enabled);
        look.Add(node.picture);
        look.Add(node.fill);
        look.Add(node.clip);
        // A worker shows the pose its time falls in, however finely the time runs.
        look.Add(node.kind == ViewKind::Figure ? PoseTime(node) : node.clipTime);
        look.Add(node.facingLeft);
        look.Add(node.carrying);
        const bool painted = node.kind == ViewKind::Image || node.kind == ViewKind::Figure;
        still.Add(look.Value(), Reach(node, at.rect, at.scale, at.cut, letterbox,
                                      painted ? Painted(node, at.rect, letterbox) : at.rect));
    }
    return still.Decide();
}

ViewRect ViewRenderer::Painted(const ViewNode& node, const ViewRect& rect, const Letterbox& letterbox) {
    const bool figure = node.kind == ViewKind::Figure;
    const float pose = figure ? PoseTime(node) : 0;
    Look shape;
    shape.Add(node.kind);
    shape.Add(letterbox.scale);
    shape.Add(rect.w);
    shape.Add(rect.h);
    shape.Add(node.picture);
    shape.Add(node.fill);
    if (figure) {
        shape.Add(node.clip);
        shape.Add(pose);
        shape.Add(node.facingLeft);
        shape.Add(node.carrying);
    }
    auto found = extents.find(shape.Value());
    if (found == extents.end()) {
        // A fresh run of shapes now and then, so the measures of looks long gone do not pile up.
        if (extents.size() >= kExtents) extents.clear();
        Painter measure(nullptr);
        measure.SetLetterbox(letterbox);
        measure.SetClipToScreen(false);
        measure.StartMeasuring();
        if (figure) {
            ViewNode posed = node;
            posed.clipTime = pose;
            FigurePainter::Draw(measure, posed, rect);
        } else {
            PicturePainter::Draw(measure, node, rect);
        }
        measure.StopMeasuring();
        const SDL_FRect bounds = measure.Bounds();
        Extent extent;
        if (bounds.x <= bounds.w && bounds.y <= bounds.h) {
            extent = {rect.x - letterbox.ToLogicalX(bounds.x), rect.y - letterbox.ToLogicalY(bounds.y),
                      letterbox.ToLogicalX(bounds.w) - rect.Right(), letterbox.ToLogicalY(bounds.h) - rect.Bottom()};
        } else {
            extent = {-rect.w / 2, -rect.h / 2, -rect.w / 2, -rect.h / 2};
        }
        found = extents.emplace(shape.Value(), extent).first;
    }
    const Extent& e = found->second;
    return {rect.x - e.left, rect.y - e.top, std::max(0.0F, rect.w + e.left + e.right),
            std::max(0.0F, rect.h + e.top + e.bottom)};
}

template <typename Pick> void ViewRenderer::DrawPlaced(const ViewTree& tree, Pick&& pick) {
    std::int32_t clipped = -2;
    for (std::size_t k = 0; k < placed.size(); ++k) {
        if (!pick(k)) continue;
        const Placed& at = placed[k];
        if (at.area != clipped) {
            // What was batched so far was meant for the old cut.
            painter.Flush();
            SDL_RenderSetClipRect(renderer, &at.cut);
            clipped = at.area;
        }
        const ViewNode& node = tree[at.index];
        switch (node.kind) {
        case ViewKind::Panel: DrawPanel(node, at.rect); break;
        case ViewKind::Label: DrawText(node, at.rect, at.scale, node.textColor); break;
        case ViewKind::Button: DrawButton(node, at.rect, at.scale); break;
        case ViewKind::Image: DrawImage(node, at.rect); break;
        case ViewKind::Bar: DrawBar(node, at.rect); break;
        case ViewKind::Figure: DrawFigure(node, at.rect); break;
        }
    }
    painter.Flush();
}

void ViewRenderer::Draw(const ViewTree& tree, const Letterbox& letterbox) {
    painter.SetLetterbox(letterbox);
    painter.ResetCounters();
    Place(tree, letterbox);
    StillLayer::Plan plan = keepStill ? PlanStill(tree, letterbox) : StillLayer::Plan::Direct;
    if (plan == StillLayer::Plan::Redraw) {
        if (SDL_SetRenderTarget(renderer, still.Texture()) == 0) {
            Clear(letterbox);
            DrawPlaced(tree, [&](std::size_t k) { return still.InLayer(k); });
            SDL_SetRenderTarget(renderer, nullptr);
        } else {
            still.Forget();
            plan = StillLayer::Plan::Direct;
        }
    }
    if (plan == StillLayer::Plan::Direct) {
        Clear(letterbox);
        DrawPlaced(tree, [](std::size_t) { return true; });
    } else {
        // The picture is opaque and as large as the output: it stands for the clear as well.
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_RenderCopy(renderer, still.Texture(), nullptr, nullptr);
        DrawPlaced(tree, [&](std::size_t k) { return !still.InLayer(k); });
    }
    texts.EndFrame();
    looks.EndFrame();
    SDL_RenderSetClipRect(renderer, nullptr);
}

namespace {

// The shapes of each kind of node, drawn with whichever painter is given: the screen's, or
// one filling a look's texture.
void PanelShapes(Painter& painter, const ViewNode& node, const ViewRect& rect) {
    // A panel fading in or out takes its shadow with it.
    if (node.shadow > 0)
        painter.Shadow({rect.x, rect.y + node.shadow, rect.w, rect.h}, node.radius, node.shadow * 1.2F,
                       {40, 20, 10, static_cast<std::uint8_t>(90 * node.color.a / 255)});
    painter.RoundRect(rect, node.radius, node.color, node.secondary);
    if (node.borderWidth > 0 && node.border.a > 0)
        painter.RoundRectRing(rect, node.radius, node.borderWidth, node.border);
}

void ButtonShapes(Painter& painter, const ViewNode& node, const ViewRect& rect) {
    if (node.shadow > 0)
        painter.Shadow({rect.x, rect.y + node.shadow, rect.w, rect.h}, node.radius, node.shadow * 1.2F,
                       {40, 20, 10, static_cast<std::uint8_t>(100 * node.color.a / 255)});
    painter.RoundRect(rect, node.radius, node.color, node.secondary);
    // A gloss over the upper half gives the casual, pressable look.
    const ViewRect gloss{rect.x + rect.w * 0.06F, rect.y + rect.h * 0.07F, rect.w * 0.88F, rect.h * 0.4F};
    painter.RoundRect(gloss, std::min(node.radius, gloss.h / 2), {255, 255, 255, 80}, {255, 255, 255, 12});
    if (node.borderWidth > 0 && node.border.a > 0)
        painter.RoundRectRing(rect, node.radius, node.borderWidth, node.border);
}

void BarShapes(Painter& painter, const ViewNode& node, const ViewRect& rect) {
    painter.RoundRect(rect, node.radius, node.secondary, node.secondary);
    const float fill = std::clamp(node.fill, 0.0F, 1.0F);
    if (fill > 0) {
        const float inset = std::max(node.borderWidth, 2.0F);
        ViewRect inner = rect.Inset(inset);
        // Never thinner than its own rounding, so a nearly empty bar still shows a rounded dot.
        inner.w = std::max(inner.w * fill, std::min(inner.h, inner.w));
        painter.RoundRect(inner, std::max(node.radius - inset, 0.0F), node.color.Scaled(1.15F),
                          node.color.Scaled(0.85F));
    }
    if (node.borderWidth > 0 && node.border.a > 0)
        painter.RoundRectRing(rect, node.radius, node.borderWidth, node.border);
}

} // namespace

void ViewRenderer::DrawPanel(const ViewNode& node, const ViewRect& rect) {
    // A plain square panel is a few filled bands, cheaper than any copy.
    const bool plain = node.shadow <= 0 && !(node.borderWidth > 0 && node.border.a > 0) &&
                       node.radius * painter.Box().scale < 0.5F && node.color.a == 255 && node.secondary.a == 255;
    if (!plain) {
        looks.Key(rect, painter.Box());
        looks.Add('P');
        looks.Add(node.radius);
        looks.Add(node.color);
        looks.Add(node.secondary);
        looks.Add(node.shadow);
        looks.Add(node.borderWidth);
        looks.Add(node.border);
        if (looks.Draw(painter, [&](Painter& p) { PanelShapes(p, node, rect); })) return;
    }
    PanelShapes(painter, node, rect);
}

void ViewRenderer::DrawButton(const ViewNode& node, const ViewRect& rect, float scale) {
    if (node.color.a > 0 || node.secondary.a > 0) {
        looks.Key(rect, painter.Box());
        looks.Add('B');
        looks.Add(node.radius);
        looks.Add(node.color);
        looks.Add(node.secondary);
        looks.Add(node.shadow);
        looks.Add(node.borderWidth);
        looks.Add(node.border);
        if (!looks.Draw(painter, [&](Painter& p) { ButtonShapes(p, node, rect); })) ButtonShapes(painter, node, rect);
    }
    if (!node.text.empty()) {
        const ViewColor color = node.enabled ? node.textColor : node.textColor.Mix({120, 110, 100, 255}, 0.35F);
        DrawText(node, rect, scale, color);
    }
}

void ViewRenderer::DrawBar(const ViewNode& node, const ViewRect& rect) {
    looks.Key(rect, painter.Box());
    looks.Add('R');
    looks.Add(node.radius);
    looks.Add(node.color);
    looks.Add(node.secondary);
    looks.Add(node.fill);
    looks.Add(node.borderWidth);
    looks.Add(node.border);
    if (!looks.Draw(painter, [&](Painter& p) { BarShapes(p, node, rect); })) BarShapes(painter, node, rect);
}

void ViewRenderer::DrawImage(const ViewNode& node, const ViewRect& rect) {
    looks.Key(rect, painter.Box());
    looks.Add('I');
    looks.Add(node.picture);
    looks.Add(node.color);
    looks.Add(node.secondary);
    looks.Add(node.fill);
    if (!looks.Draw(painter, [&](Painter& p) { PicturePainter::Draw(p, node, rect); }))
        PicturePainter::Draw(painter, node, rect);
}

void ViewRenderer::DrawFigure(const ViewNode& node, const ViewRect& rect) {
    const float pose = PoseTime(node);
    looks.Key(rect, painter.Box());
    looks.Add('F');
    looks.Add(node.picture);
    looks.Add(node.clip);
    looks.Add(pose);
    looks.Add(node.facingLeft);
    looks.Add(node.carrying);
    looks.Add(node.color);
    looks.Add(node.secondary);
    auto draw = [&](Painter& p) {
        ViewNode posed = node;
        posed.clipTime = pose;
        FigurePainter::Draw(p, posed, rect);
    };
    if (!looks.Draw(painter, draw)) draw(painter);
}

void ViewRenderer::DrawText(const ViewNode& node, const ViewRect& rect, float scale, ViewColor color) {
    if (node.text.empty() || color.a == 0) return;
    const Letterbox& box = painter.Box();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(node.textSize * scale * box.scale)));
    const TextCache::Entry* entry = texts.Get(node.text, pixelSize, color, node.textOutline, node.bold, node.align);
    if (!entry) return;
    // Shapes drawn so far go first, so the text lies over them.
    painter.Flush();
    float w = static_cast<float>(entry->width) / box.scale;
    float h = static_cast<float>(entry->height) / box.scale;
    // Text wider than its place shrinks to fit, as long amounts do on small buttons.
    const float room = rect.w * 0.94F;
    if (w > room && w > 0) {
        h *= room / w;
        w = room;
    }
    float x = rect.CenterX() - w / 2;
    if (node.align == ViewAlign::Left) x = rect.x;
    if (node.align == ViewAlign::Right) x = rect.Right() - w;
    const float y = rect.CenterY() - h / 2;
    const SDL_FRect dst{box.ToPixelX(x), box.ToPixelY(y), w * box.scale, h * box.scale};
    SDL_RenderCopyF(renderer, entry->texture, nullptr, &dst);
}

} // namespace app
