#include "view/ManagerLook.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/Constant.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace manager_look {

namespace {

// A super skill's colour and the picture on its badge.
struct SkillLook {
    Skill skill;
    ViewColor color;
    const char* emblem;
};

// The shafts' skills in warm colours, the elevator's in blues, the warehouse's in greens, each
// with the thing it is about on its badge.
constexpr SkillLook kLooks[] = {
    {Skill::MiningSpeed, {232, 96, 52, 255}, "pickaxe"},
    {Skill::WalkingSpeed, {244, 150, 40, 255}, "bolt"},
    {Skill::WalkingSpeedAndMiningSpeed, {214, 64, 88, 255}, "nugget"},
    {Skill::InstantBigBonusCash, {250, 196, 40, 255}, "coin"},
    {Skill::SpawnBonusCashEveryFiveSeconds, {196, 110, 210, 255}, "clock"},
    {Skill::MultiplyIncomesCurrentAboveBelowShafts, {168, 60, 150, 255}, "arrowUp"},
    {Skill::MovementSpeedAndLoadingSpeed, {64, 132, 230, 255}, "cabin"},
    {Skill::InstantCashToElevatorPerSeconds, {60, 190, 220, 255}, "crate"},
    {Skill::MultiplyTotalTransportation, {90, 96, 210, 255}, "oreBin"},
    {Skill::WalkingSpeedAndLoadingSpeed, {70, 176, 90, 255}, "sun"},
    {Skill::InstantCashToWarehousePerSeconds, {40, 150, 120, 255}, "warehouse"},
    {Skill::GiftPigAppearRate, {240, 120, 160, 255}, "gem"},
};

const SkillLook* LookOf(Skill skill) {
    for (const SkillLook& look : kLooks)
        if (look.skill == skill) return &look;
    return nullptr;
}

} // namespace

ViewColor SkillColor(Skill skill) {
    const SkillLook* look = LookOf(skill);
    return look ? look->color : kSuperFrame;
}

const char* SkillEmblem(Skill skill) {
    const SkillLook* look = LookOf(skill);
    return look ? look->emblem : "gem";
}

void SuperPortrait(ViewTree& tree, ViewRect frame, Skill skill, double time, const std::string& id) {
    using namespace shapes;
    const ViewColor color = SkillColor(skill);
    // The skill's colour behind the manager, lighter at the top like a spotlight.
    ViewNode& ground =
        Panel(tree, frame.Inset(frame.w * 0.04F), color.Scaled(1.25F), color.Scaled(0.8F), frame.w * 0.16F, 0);
    ground.border = kSuperGold;
    ground.borderWidth = std::max(1.5F, frame.w * 0.03F);
    ViewNode& figure = tree.Add(ViewKind::Figure, {frame.CenterX() - frame.h * 0.29F, frame.y + frame.h * 0.08F,
                                                   frame.h * 0.58F, frame.h * 0.88F});
    figure.picture = fmt::format("managerExpert{}", enums::Name(skill));
    figure.clip.assign(Constant::idle);
    figure.clipTime = static_cast<float>(std::fmod(time, 1000.0));
    // The gold star of the super grade, over the manager's head.
    const float star = frame.w * 0.26F;
    Picture(tree, {frame.x + frame.w * 0.05F, frame.y + frame.h * 0.04F, star, star}, "sun", kSuperGold,
            kSuperGoldDark);
    // The skill's emblem on a round gold badge.
    const float badge = frame.w * 0.42F;
    const ViewRect round{frame.Right() - badge * 0.92F, frame.Bottom() - badge * 0.92F, badge, badge};
    ViewNode& disc = Panel(tree, round, kSuperGold, kSuperGoldDark, badge / 2, badge * 0.06F);
    disc.border = kWhite;
    disc.borderWidth = std::max(1.0F, badge * 0.06F);
    if (!id.empty()) disc.id = id + ".emblem";
    Picture(tree, round.Inset(badge * 0.18F), SkillEmblem(skill), color.Scaled(1.1F), color.Scaled(0.6F));
}

} // namespace manager_look
