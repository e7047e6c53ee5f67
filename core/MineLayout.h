#pragma once
// Where the main mine's pieces stand, in world units: the scene data the stations walk on, so the
// walking distances and times are those the window shows.

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Json.h"

struct MineLayout {
    // One shaft, relative to the shaft's own position (the shaft stands at the marker moved down
    // by the floor spacing once per floor above it).
    struct Shaft {
        engine::Vector3 gatheringPoint; // the crate, next to the elevator cable
        engine::Vector3 exploitedPoint; // the rock face
        float minerOffset = 0;          // spacing of the miners along +x
    };
    struct Elevator {
        engine::Vector3 cabinPosition; // the cabin's resting place at the top
    };
    struct Warehouse {
        engine::Vector3 gatheringPoint; // the warehouse side, where transporters unload
        engine::Vector3 exploitedPoint; // the elevator side, where they load
        engine::Vector3 jumpCashPoint;
        float transporterOffset = 0; // spacing of the transporters along -x
    };

    // The coins that fly cash collected from a popup into the cash counter, in the main screen's
    // units (a portrait screen 10 wide, y up, the origin at its centre).
    struct Pickups {
        std::int32_t itemCount = 8;                  // coins per payout
        float minRange = 0.8F;                       // the burst's radius around its source, from ...
        float maxRange = 1.8F;                       // ... to
        float delayTime = 0.06F;                     // seconds between two coins leaving
        float firstSpeed = 6;                        // how fast a coin bursts out
        float lastSpeed = 5;                         // how fast it homes in on the counter
        engine::Vector3 sourcePoint;                 // where a burst starts when nothing else is named
        engine::Vector3 targetPoint{-4.3F, 8.1F, 0}; // the cash counter
    };
    // The offer to collect undoubled offline cash again by a video.
    struct Recollect {
        std::int32_t storageTime = 600;    // seconds the offer lasts
        std::int32_t minOfflineTime = 300; // the least time away that earns an offer
    };

    Shaft shaft;
    Elevator elevator;
    Warehouse warehouse;
    Pickups pickups;
    Recollect recollect;
    // Where the marker with the unlock button stands in a mine without shafts; the first shaft
    // is built there.
    engine::Vector3 barrierPosition;
    // Seconds the start-up scene's bar takes to fill.
    float loadingTime = 0;
};

namespace engine {
inline void to_json(Json& j, const Vector3& v) { j = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
inline void from_json(const Json& j, Vector3& v) {
    ReadField(j, "x", v.x);
    ReadField(j, "y", v.y);
    ReadField(j, "z", v.z);
}
} // namespace engine

OREFALL_JSON_RECORD(MineLayout::Shaft, gatheringPoint, exploitedPoint, minerOffset)
OREFALL_JSON_RECORD(MineLayout::Elevator, cabinPosition)
OREFALL_JSON_RECORD(MineLayout::Warehouse, gatheringPoint, exploitedPoint, jumpCashPoint, transporterOffset)
OREFALL_JSON_RECORD(MineLayout::Pickups, itemCount, minRange, maxRange, delayTime, firstSpeed, lastSpeed, sourcePoint,
                    targetPoint)
OREFALL_JSON_RECORD(MineLayout::Recollect, storageTime, minOfflineTime)
OREFALL_JSON_RECORD(MineLayout, shaft, elevator, warehouse, pickups, recollect, barrierPosition, loadingTime)
