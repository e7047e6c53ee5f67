#pragma once
// The worker skins: which one each kind of worker wears, which ones the player owns, and how much
// each multiplies its wearer's work. Workers listen for skin changes to dress anew.

#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Records.h"
#include "core/SavedPiece.h"
#include "ui/WorkerLooks.h"

// The code's Collectible is the skins and cards the player collects.
class Collectible final : public WorkerLooks, public SavedPiece {
public:
    using Properties = CollectibleProperties;

    // One skin of the catalogue.
    struct Skin {
        SkinTYPE type = SkinTYPE::Miner;
        std::int32_t id = 0;
        float effective = 1;
        std::string name;
    };

    // The catalogue the game ships with: the plain, epic and legend look of each worker.
    static std::vector<Skin> DefaultCatalogue();

    explicit Collectible(std::vector<Skin> catalogue = DefaultCatalogue()) : skins(std::move(catalogue)) {}

    Properties Property;

    // Called once the saved properties are in place.
    void Initialize() {}
    // The skins are the game's, shared by every mine. An older save without the owned-skin lists
    // gets them: each kind owns the skin it wears.
    void Load(Database::Data& data) override;
    void Save(Database::Data& data) const override { data.collectible = Property; }
    // The multiplier of the equipped skin of that kind; 0 when the catalogue has no entry for it.
    float GetSkinEffective(SkinTYPE type) const override;
    std::string EquippedSkinName(SkinTYPE type) const override;
    // Equips a skin and tells that kind's workers.
    void Equip(SkinTYPE type, std::int32_t id);

    const std::vector<Skin>& Skins() const { return skins; }

    // Every miner and transporter listens; the elevator's operator is the one assistant.
    std::vector<std::function<void(std::int32_t)>> changeMinerSkin;
    std::vector<std::function<void(std::int32_t)>> changeTransporterSkin;
    std::function<void(std::int32_t)> changeAssistantSkin;

private:
    // The catalogue entry of the skin that kind wears, or nullptr.
    const Skin* Equipped(SkinTYPE type) const;

    std::vector<Skin> skins;
};
