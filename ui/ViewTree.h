#pragma once
// One frame's layout: the nodes of every builder, in drawing order, and the hit test that maps a
// pointer back onto them.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/ViewNode.h"

// Holds the nodes of a frame. The nodes are kept from frame to frame and refilled in place, so a
// mine that looks the same allocates nothing to be laid out again.
class ViewTree {
public:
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
    ViewNode& Add(ViewKind kind, const ViewRect& rect);
    // The node added last becomes the parent of the nodes added until the matching Close.
    void Open();
    void Close();
    // From here on (until Clear) nodes are interface elements.
    void BeginInterface() { inInterface = true; }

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
    // The nearest button at or above `index`, or -1.
    std::int32_t ButtonOf(std::int32_t index) const;

    std::vector<ViewNode> nodes;
    std::size_t count = 0;
    std::vector<std::int32_t> openGroups;
    bool inInterface = false;
};
