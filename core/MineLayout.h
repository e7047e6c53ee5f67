#pragma once
// Where the main mine's pieces stand, in world units: the scene data the stations walk on, so the
// walking distances and times are those the window shows.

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

    Shaft shaft;
    Elevator elevator;
    Warehouse warehouse;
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
OREFALL_JSON_RECORD(MineLayout, shaft, elevator, warehouse, barrierPosition, loadingTime)
