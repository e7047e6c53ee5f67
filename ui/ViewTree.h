#pragma once
// One frame's layout: the nodes of every builder, in drawing order, and the hit test that maps a
// pointer back onto them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ViewNode.h"

// Holds the nodes of a frame. The nodes are kept from frame to frame and refilled in place, so a
// mine that looks the same allocates nothing to be laid out again. It also remembers how far each
// scroll area of a popup has been slid, for as long as the area is laid out frame after frame.
class ViewTree {
public:
    // A rectangle of a popup whose content may be taller than it: the content slides up and down
    // under it and is cut at its edges, so a long list stays reachable.
    struct ScrollArea {
        std::string id;
        // Where it shows, in screen pixels.
        ViewRect rect;
        // How tall everything in it is, laid out from its top.
        float content = 0;
        // How far the content is slid up: content at height c inside shows at rect.y + c - offset.
        float offset = 0;
        // Its nodes: first up to (not including) last.
        std::size_t first = 0;
        std::size_t last = 0;

        float MaxOffset() const { return content > rect.h ? content - rect.h : 0; }
    };

    // What lies under a point.
    struct Hit {
        // Some interface element covers the point: the mine's buttons under it must not react.
        bool overInterface = false;
        // The button that takes the tap (an interface button when over the interface, otherwise
        // the topmost button of the mine), or -1.
        std::int32_t button = -1;
        // The topmost button of the mine under the point even when the interface covers it, -1
        // when none: it is told that the interface took the press.
        std::int32_t worldButton = -1;
    };

    // Starts a new frame; the nodes' storage stays for reuse.
    void Clear();
    // Appends a blank node of `kind` at `rect`, a child of the open group if there is one.
    // Interface nodes are those added while BeginInterface is in effect.
    // `rect` is taken by value: it may be another node's, which adding a node can move.
    ViewNode& Add(ViewKind kind, ViewRect rect);
    // The node added last becomes the parent of the nodes added until the matching Close.
    void Open();
    void Close();
    // From here on (until Clear) nodes are interface elements.
    void BeginInterface() { inInterface = true; }

    // Opens the scroll area `id` at `rect` with content `contentHeight` tall: the nodes added
    // until EndScroll are cut to `rect`. Returns the offset to lay the content out with, the one
    // the area was left at, held within [0, content - visible]. Areas do not nest.
    float BeginScroll(std::string_view id, const ViewRect& rect, float contentHeight);
    void EndScroll();
    // Whether a node at `rect` would show in the open scroll area (true when none is open):
    // builders leave out what lies wholly outside, so a long list costs only its visible rows.
    bool Shows(const ViewRect& rect) const;

    std::size_t ScrollAreaCount() const { return areaCount; }
    const ScrollArea& Area(std::size_t index) const { return areas[index]; }
    // The scroll area a press at the point drags: the topmost one the point lies in, unless a
    // node drawn after it covers the point there; -1 for none.
    std::int32_t ScrollAreaAt(float x, float y) const;
    // The scroll area the mouse wheel turns with the pointer at the point: the one under it, or
    // else the topmost area when nothing drawn after it covers the point (the pointer rests on
    // the area's popup, beside its list); -1 for none.
    std::int32_t WheelAreaAt(float x, float y) const;
    // How far the area `id` is slid now, 0 for an area not laid out lately.
    float ScrollOffset(std::string_view id) const;
    // Slides the area `id` to `offset`, held within its range, from the next frame on. An area
    // not laid out lately has nothing to slide.
    void ScrollTo(std::string_view id, float offset);

    std::size_t Size() const { return count; }
    const ViewNode& operator[](std::size_t index) const { return nodes[index]; }
    ViewNode& operator[](std::size_t index) { return nodes[index]; }
    const ViewNode* begin() const { return nodes.data(); }
    const ViewNode* end() const { return nodes.data() + count; }
    // The first node with that id, or nullptr.
    const ViewNode* Find(std::string_view id) const;

    // Interface first: the topmost interface node under the point decides; only when there is
    // none does the mine's topmost button take the point.
    Hit HitTest(float x, float y) const;

private:
    // How far an area was slid, kept across frames by its id.
    struct Slide {
        std::string id;
        float offset = 0;
        float maxOffset = 0;
        // Laid out since the last Clear: an area missing from a whole frame (its popup closed)
        // is forgotten, so it opens at its start again.
        bool seen = false;
    };

    // The nearest button at or above `index`, or -1.
    std::int32_t ButtonOf(std::int32_t index) const;
    // Whether the node's own area (if any) lets it show at the point.
    bool ClipShows(const ViewNode& node, float x, float y) const;
    // Whether an interface node from `from` on lies over the point.
    bool CoveredFrom(std::size_t from, float x, float y) const;
    Slide* FindSlide(std::string_view id);
    const Slide* FindSlide(std::string_view id) const;

    std::vector<ViewNode> nodes;
    std::size_t count = 0;
    std::vector<std::int32_t> openGroups;
    bool inInterface = false;
    std::vector<ScrollArea> areas;
    std::size_t areaCount = 0;
    std::int32_t openArea = -1;
    std::vector<Slide> slides;
};
