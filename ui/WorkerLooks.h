#pragma once
// What the upgrade popups need to know of the workers' skins: how much the equipped skin of a
// kind multiplies its work, and its picture's name. The skin collection answers it.

#include <string>

#include "core/Enums.h"

class WorkerLooks {
public:
    virtual ~WorkerLooks() = default;
    // The multiplier of the equipped skin of that kind.
    virtual float GetSkinEffective(SkinTYPE type) const = 0;
    // The asset name of the equipped skin of that kind; empty when it is not in the catalogue.
    virtual std::string EquippedSkinName(SkinTYPE type) const = 0;
};
