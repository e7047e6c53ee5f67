#pragma once
// Stores the running mine while it is played, so a crash or a killed game loses almost nothing:
// soon after anything the player would hate to lose (a purchase, a hire, a reward; a burst of them
// writes once) and at the latest every `interval` seconds of play. Pause, quit and every change of
// scene store as before; each store starts the interval over.

#include <cstdint>
#include <functional>

#include "engine/Scheduler.h"

class Autosave {
public:
    // How long after the first change of a burst the store follows, and the longest stretch of
    // play without one.
    static constexpr double kSettle = 1.0;
    static constexpr double kInterval = 30.0;

    // `store` writes the mine's record; it runs on the frame loop, at most once a frame.
    Autosave(engine::Scheduler& scheduler, std::function<void()> store, double settle = kSettle,
             double interval = kInterval);
    Autosave(const Autosave&) = delete;
    Autosave& operator=(const Autosave&) = delete;

    // Something the player would hate to lose happened: the store follows within `settle` seconds.
    void Soon();
    // The mine was stored by another way (pause, quit, travel): nothing is due any more.
    void Stored();
    // The store could not be written: it is tried again in `kRetry` seconds.
    void Failed();
    static constexpr double kRetry = 10.0;

    bool Due() const { return due; }
    // Stores made by this autosave.
    std::uint64_t Stores() const { return stores; }

private:
    void Frame(double delta);

    std::function<void()> store;
    double settle;
    double interval;
    bool due = false;
    // Seconds since the first change not yet stored, and since the last store.
    double sinceDue = 0;
    double sinceStore = 0;
    std::uint64_t stores = 0;
    engine::FrameCallbackHandle frame;
};
