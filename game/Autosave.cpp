/*
 * Adds up frame time and runs the store callback once a due change has settled or the interval is
 * full.
 */
#include "game/Autosave.h"

Autosave::Autosave(engine::Scheduler& scheduler, std::function<void()> store_, double settle_, double interval_)
    : store(std::move(store_)), settle(settle_), interval(interval_),
      frame(scheduler.AddFrameCallback([this](double delta) { Frame(delta); })) {}

void Autosave::Soon() {
    if (due) return;
    due = true;
    sinceDue = 0;
}

void Autosave::Stored() {
    due = false;
    sinceDue = 0;
    sinceStore = 0;
}

void Autosave::Failed() {
    due = true;
    // With settle at 1 this starts at -9, ten seconds short of firing.
    sinceDue = settle - kRetry;
}

void Autosave::Frame(double delta) {
    sinceStore += delta;
    if (due) sinceDue += delta;
    if ((due && sinceDue >= settle) || sinceStore >= interval) {
        // Cleared before the call, so a Failed() made from inside store keeps its retry.
        Stored();
        ++stores;
        store();
    }
}
