/*
 * Stores a frame as a flat list in which parents, scroll areas and hits are all indices. A frame
 * starts with Clear; builders then add nodes, with Open and Close around children and BeginScroll
 * and EndScroll around sliding content, and unbalanced calls throw. Pointer queries walk the list
 * from its end, since later nodes are drawn on top. Slide offsets live apart from the nodes, keyed
 * by id: ScrollTo changes them and the next BeginScroll hands them back to the layout.
 */
#include "ui/ViewTree.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

void ViewTree::Clear() {
    count = 0;
    openGroups.clear();
    inInterface = false;
    areaCount = 0;
    openArea = -1;
    // Slides are dropped before the marks are reset; the other way round every slide would be
    // lost. A popup not laid out in frame 5 loses its offset at the Clear that starts frame 6.
    std::erase_if(slides, [](const Slide& slide) { return !slide.seen; });
    for (Slide& slide : slides)
        slide.seen = false;
}

ViewNode& ViewTree::Add(ViewKind kind, ViewRect rect) {
    // nodes only grows, and count says how many belong to this frame; Reset wipes what the reused
    // slot held before. The returned reference holds until the next Add, which may move the whole
    // vector.
    if (count == nodes.size()) nodes.emplace_back();
    ViewNode& node = nodes[count++];
    node.Reset(kind);
    node.rect = rect;
    node.interface = inInterface;
    node.parent = openGroups.empty() ? -1 : openGroups.back();
    node.scrollArea = openArea;
    return node;
}

void ViewTree::Open() {
    if (count == 0) throw std::logic_error("ViewTree::Open: there is no node to open");
    // An index is kept rather than a pointer, so the group survives the vector growing. Open has
    // to follow its parent's Add directly, before another node becomes the last one.
    openGroups.push_back(static_cast<std::int32_t>(count - 1));
}

void ViewTree::Close() {
    if (openGroups.empty()) throw std::logic_error("ViewTree::Close: no group is open");
    openGroups.pop_back();
}

float ViewTree::BeginScroll(std::string_view id, const ViewRect& rect, float contentHeight) {
    if (openArea >= 0)
        throw std::logic_error(fmt::format(R"(ViewTree::BeginScroll: scroll area "{}" opened inside "{}")", id,
                                           areas[static_cast<std::size_t>(openArea)].id));
    if (id.empty()) throw std::invalid_argument("ViewTree::BeginScroll: a scroll area needs an id");
    // NaN is not less than 0, so finiteness is tested on its own. All checks come before the first
    // change, so a throw leaves the tree as it was.
    if (!std::isfinite(contentHeight) || contentHeight < 0 || !std::isfinite(rect.h) || rect.h < 0)
        throw std::invalid_argument(
            fmt::format("ViewTree::BeginScroll: scroll area \"{}\" has content {} tall in a view {} tall; both must be "
                        "finite and not negative",
                        id, contentHeight, rect.h));
    if (areaCount == areas.size()) areas.emplace_back();
    ScrollArea& area = areas[areaCount];
    area.id.assign(id);
    area.rect = rect;
    area.content = contentHeight;
    // The range stays empty until EndScroll sets its end.
    area.first = count;
    area.last = count;

    Slide* slide = FindSlide(id);
    if (!slide) {
        slides.push_back({std::string(id), 0, 0, false});
        slide = &slides.back();
    }
    // The range is worked out anew each frame. Content 900 tall in a view of 600 can slide 300; if
    // it shrinks to 700, an offset of 300 comes back to 100.
    slide->maxOffset = area.MaxOffset();
    // The content may have shrunk since (an item used up): what was slid past its end comes back.
    slide->offset = std::clamp(slide->offset, 0.0F, slide->maxOffset);
    slide->seen = true;
    area.offset = slide->offset;
    openArea = static_cast<std::int32_t>(areaCount++);
    return area.offset;
}

void ViewTree::EndScroll() {
    if (openArea < 0) throw std::logic_error("ViewTree::EndScroll: no scroll area is open");
    // Nodes from here on lie above the area, and CoveredFrom starts its search at this index.
    areas[static_cast<std::size_t>(openArea)].last = count;
    openArea = -1;
}

bool ViewTree::Shows(const ViewRect& rect) const {
    return openArea < 0 || rect.Intersects(areas[static_cast<std::size_t>(openArea)].rect);
}

ViewTree::Slide* ViewTree::FindSlide(std::string_view id) {
    for (Slide& slide : slides)
        if (slide.id == id) return &slide;
    return nullptr;
}

const ViewTree::Slide* ViewTree::FindSlide(std::string_view id) const {
    for (const Slide& slide : slides)
        if (slide.id == id) return &slide;
    return nullptr;
}

float ViewTree::ScrollOffset(std::string_view id) const {
    const Slide* slide = FindSlide(id);
    return slide ? slide->offset : 0;
}

void ViewTree::ScrollTo(std::string_view id, float offset) {
    Slide* slide = FindSlide(id);
    // clamp would let a NaN through and the offset would stay broken. Only the slide is changed:
    // the area's own offset in the current frame stays as it was laid out.
    if (!slide || std::isnan(offset)) return;
    slide->offset = std::clamp(offset, 0.0F, slide->maxOffset);
}

bool ViewTree::ClipShows(const ViewNode& node, float x, float y) const {
    if (node.scrollArea < 0) return true;
    const auto index = static_cast<std::size_t>(node.scrollArea);
    // The part of a node that sticks out of its area is cut off on screen, so it must not take
    // touches there either.
    return index < areaCount && areas[index].rect.Contains(x, y);
}

bool ViewTree::CoveredFrom(std::size_t from, float x, float y) const {
    for (std::size_t i = from; i < count; ++i) {
        const ViewNode& node = nodes[i];
        if (node.interface && !node.touchThrough && node.rect.Contains(x, y) && ClipShows(node, x, y)) return true;
    }
    return false;
}

std::int32_t ViewTree::ScrollAreaAt(float x, float y) const {
    // The search for covering nodes starts at area.last, so the area's own rows and buttons don't
    // block it: a drag may begin on a button in the list.
    for (std::size_t i = areaCount; i-- > 0;) {
        const ScrollArea& area = areas[i];
        if (area.rect.Contains(x, y) && !CoveredFrom(area.last, x, y)) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t ViewTree::WheelAreaAt(float x, float y) const {
    const std::int32_t under = ScrollAreaAt(x, y);
    if (under >= 0 || areaCount == 0) return under;
    // The pointer is beside the lists or over something covering them. Only the last area is
    // considered, and a node drawn after it, such as a second popup's dimming, rules it out.
    const std::size_t top = areaCount - 1;
    return CoveredFrom(areas[top].last, x, y) ? -1 : static_cast<std::int32_t>(top);
}

const ViewNode* ViewTree::Find(std::string_view id) const {
    for (std::size_t i = 0; i < count; ++i)
        if (nodes[i].id == id) return &nodes[i];
    return nullptr;
}

std::int32_t ViewTree::ButtonOf(std::int32_t index) const {
    // A touch on a label or picture inside a button climbs to that button. Add gives a node a
    // parent with a lower index, so the climb ends.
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
        if (!node.interface || node.touchThrough || !node.rect.Contains(x, y) || !ClipShows(node, x, y)) continue;
        hit.overInterface = true;
        // May be -1 while overInterface is true: a bare panel swallows the tap.
        hit.button = ButtonOf(static_cast<std::int32_t>(i));
        break;
    }
    // Runs even when the interface was hit, to fill in worldButton. Here the node must itself be a
    // button, with no climb through parents, and a disabled one counts too.
    for (std::size_t i = count; i-- > 0;) {
        const ViewNode& node = nodes[i];
        if (node.interface || node.touchThrough || node.kind != ViewKind::Button || !node.rect.Contains(x, y) ||
            !ClipShows(node, x, y))
            continue;
        hit.worldButton = static_cast<std::int32_t>(i);
        break;
    }
    // The mine's button takes the tap only when no interface node did.
    if (!hit.overInterface) hit.button = hit.worldButton;
    return hit;
}
