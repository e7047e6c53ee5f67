#pragma once
// How a super manager looks wherever it is shown (its station's card, the manager popup's rows,
// the chest show): the super frame, and a portrait of its own for each super skill, the Expert in
// front of the skill's colour with the skill's emblem on a gold badge.

#include <string>

#include "core/Enums.h"
#include "ui/ViewNode.h"

class ViewTree;

namespace manager_look {

// The super grade's frame: pink with a gold rim.
inline constexpr ViewColor kSuperFrame{236, 31, 155, 255};
inline constexpr ViewColor kSuperGold{255, 206, 60, 255};
inline constexpr ViewColor kSuperGoldDark{214, 138, 22, 255};

// The colour a super skill's portrait stands in front of.
ViewColor SkillColor(Skill skill);
// The picture on a super skill's badge.
const char* SkillEmblem(Skill skill);

// A super manager's portrait filling `frame`: the skill's colour, the manager in the look of its
// skill (moving with `time`), the emblem's badge in the lower right corner and a gold star over
// its head. The badge is named `id` + ".emblem" when `id` is given. `frame` is taken by value: it
// may be a node's own, which adding nodes can move.
void SuperPortrait(ViewTree& tree, ViewRect frame, Skill skill, double time, const std::string& id = {});

} // namespace manager_look
