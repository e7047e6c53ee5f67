#include "features/Collectible.h"

std::vector<Collectible::Skin> Collectible::DefaultCatalogue() {
    return {
        {SkinTYPE::Miner, 0, 1.0F, "Miner1"},
        {SkinTYPE::Miner, 1, 1.5F, "miner1Epic"},
        {SkinTYPE::Miner, 2, 2.0F, "miner1Legend"},
        {SkinTYPE::Assistant, 0, 1.0F, "miner2"},
        {SkinTYPE::Assistant, 1, 1.5F, "miner2Epic"},
        {SkinTYPE::Assistant, 2, 2.0F, "miner2Legend"},
        {SkinTYPE::Transporter, 0, 1.0F, "miner3"},
        {SkinTYPE::Transporter, 1, 1.5F, "miner3Epic"},
        {SkinTYPE::Transporter, 2, 2.0F, "miner3Legend"},
    };
}

const Collectible::Skin* Collectible::Equipped(SkinTYPE type) const {
    const std::int32_t id = type == SkinTYPE::Miner       ? Property.minerSkin
                            : type == SkinTYPE::Assistant ? Property.assistantSkin
                                                          : Property.transporterSkin;
    for (const auto& skin : skins)
        if (skin.type == type && skin.id == id) return &skin;
    return nullptr;
}

float Collectible::GetSkinEffective(SkinTYPE type) const {
    const Skin* equipped = Equipped(type);
    return equipped ? equipped->effective : 0;
}

std::string Collectible::EquippedSkinName(SkinTYPE type) const {
    const Skin* equipped = Equipped(type);
    return equipped ? equipped->name : std::string{};
}

void Collectible::Load(Database::Data& data) {
    auto& saved = data.collectible;
    if (!saved.minerUnlockSkin) saved.minerUnlockSkin = std::vector<std::int32_t>{saved.minerSkin};
    if (!saved.assistantUnlockSkin) saved.assistantUnlockSkin = std::vector<std::int32_t>{saved.assistantSkin};
    if (!saved.transporterUnlockSkin) saved.transporterUnlockSkin = std::vector<std::int32_t>{saved.transporterSkin};
    Property = saved;
    Initialize();
}

void Collectible::Equip(SkinTYPE type, std::int32_t id) {
    switch (type) {
    case SkinTYPE::Miner:
        Property.minerSkin = id;
        for (const auto& listener : changeMinerSkin)
            listener(id);
        break;
    case SkinTYPE::Assistant:
        Property.assistantSkin = id;
        if (changeAssistantSkin) changeAssistantSkin(id);
        break;
    case SkinTYPE::Transporter:
        Property.transporterSkin = id;
        for (const auto& listener : changeTransporterSkin)
            listener(id);
        break;
    }
}
