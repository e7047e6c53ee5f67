#pragma once
// The pieces every screen and popup of the game is laid out with: plain panels, labels and
// pictures, and the game's windows and buttons in the shared palette, so one popup looks like
// the next.

#include <string>
#include <string_view>

#include "ui/ViewNode.h"

class GUIButton;
class ViewCamera;
class ViewTree;
struct ViewPalette;

namespace shapes {

// For a node part that is not drawn: no border, no outline, a clear panel.
inline constexpr ViewColor kNone{0, 0, 0, 0};
// The dimming behind a window that holds the screen.
inline constexpr ViewColor kDim{24, 12, 6, 170};
inline constexpr ViewColor kWhite{255, 255, 255, 255};
// The close cross and the marks that ask for attention.
inline constexpr ViewColor kRedTop{236, 92, 64, 255};
inline constexpr ViewColor kRedBottom{188, 52, 36, 255};

ViewNode& Panel(ViewTree& tree, const ViewRect& rect, ViewColor top, ViewColor bottom, float radius, float shadow);
ViewNode& Text(ViewTree& tree, const ViewRect& rect, const std::string& text, float size, ViewColor color, bool bold,
               ViewAlign align = ViewAlign::Center, ViewColor outline = kNone);
ViewNode& Picture(ViewTree& tree, const ViewRect& rect, const char* picture, ViewColor color, ViewColor secondary,
                  float fill = 1);

// A panel over the whole screen: the dimming behind a window, or a clear shield that keeps
// taps off the mine under it.
ViewNode& Cover(ViewTree& tree, const ViewCamera& camera, ViewColor color);
// A window's body with its wooden border.
ViewNode& WindowPanel(ViewTree& tree, const ViewPalette& palette, const ViewRect& rect, ViewColor top,
                      ViewColor bottom);
// The wooden ribbon across a window's top edge with the title on it; the title's label is
// returned.
ViewNode& TitleRibbon(ViewTree& tree, const ViewPalette& palette, const ViewRect& ribbon, const std::string& title,
                      float titleSize = 28);
// A dimmed screen and a cream window with its title ribbon, named `id` (the dimming and the title
// after it: "<id>.dim", "<id>.title"); the window is returned.
ViewNode& Window(ViewTree& tree, const ViewPalette& palette, const ViewCamera& camera, const ViewRect& rect,
                 const std::string& title, std::string_view id, float titleSize = 28);
// A game button with text on it; `green` for the buttons that spend or take something. A button
// the game has switched off is drawn greyed.
ViewNode& Button(ViewTree& tree, const ViewPalette& palette, const ViewRect& rect, GUIButton& button,
                 const std::string& text, bool green, const std::string& id);
// The thin thumb at the right edge of a scroll area `area` showing which part of `content` (its
// height) is in view at `offset`; nothing when all of it fits. Added inside the open area.
void ScrollThumb(ViewTree& tree, const ViewPalette& palette, const ViewRect& area, float content, float offset);
// The round close cross in the top right corner of the window `id` ("<id>.close").
ViewNode& CloseButton(ViewTree& tree, const ViewPalette& palette, const ViewRect& window, GUIButton& button,
                      std::string_view id);

} // namespace shapes
