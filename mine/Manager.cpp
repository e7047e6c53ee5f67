#include "mine/Manager.h"

#include "mine/MineShaft.h"

void Manager::ManagerPropertyDisplay(MineShaft& shaft) {
    lastRequest = Request{Position::MineShaft, shaft.Property().floor};
}

void Manager::ManagerPropertyDisplay(Elevator&) { lastRequest = Request{Position::Elevator, 0}; }

void Manager::ManagerPropertyDisplay(Warehouse&) { lastRequest = Request{Position::Warehouse, 0}; }
