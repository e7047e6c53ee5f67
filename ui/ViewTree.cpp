#include "ui/ViewTree.h"

#include <stdexcept>

void ViewTree::Clear() {
    count = 0;
    openGroups.clear();
    inInterface = false;
}

ViewNode& ViewTree::Add(ViewKind kind, const ViewRect& rect) {
    if (count == nodes.size()) nodes.emplace_back();
    ViewNode& node = nodes[count++];
    node.Reset(kind);
    node.rect = rect;
    node.interface = inInterface;
    node.parent = openGroups.empty() ? -1 : openGroups.back();
    return node;
}

void ViewTree::Open() {
    if (count == 0) throw std::logic_error("ViewTree::Open: there is no node to open");
    openGroups.push_back(static_cast<std::int32_t>(count - 1));
}

void ViewTree::Close() {
    if (openGroups.empty()) throw std::logic_error("ViewTree::Close: no group is open");
    openGroups.pop_back();
}

const ViewNode* ViewTree::Find(std::string_view id) const {
    for (std::size_t i = 0; i < count; ++i)
        if (nodes[i].id == id) return &nodes[i];
    return nullptr;
}

std::int32_t ViewTree::ButtonOf(std::int32_t index) const {
    while (index >= 0) {
        const ViewNode& node = nodes[static_cast<std::size_t>(index)];
        if (node.kind == ViewKind::Button) return index;
        index = node.parent;
    }
    return -1;
}

ViewTree::Hit ViewTree::HitTest(float x, float y) const {
    Hit hit;
    for (std::size_t i = count; i-- > 0;) {
        const ViewNode& node = nodes[i];
        if (!node.interface || !node.rect.Contains(x, y)) continue;
        hit.overInterface = true;
        hit.button = ButtonOf(static_cast<std::int32_t>(i));
        break;
    }
    for (std::size_t i = count; i-- > 0;) {
        const ViewNode& node = nodes[i];
        if (node.interface || node.kind != ViewKind::Button || !node.rect.Contains(x, y)) continue;
        hit.worldButton = static_cast<std::int32_t>(i);
        break;
    }
    if (!hit.overInterface) hit.button = hit.worldButton;
    return hit;
}
