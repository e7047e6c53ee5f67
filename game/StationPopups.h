#pragma once
// The buttons of the popups every mine with the three stations shares: the upgrade popups' buy,
// close and step buttons, the settings popup, and how the roster's and the stations' popups close
// when the screen closes every popup.

class GraphicGame;
class Manager;
class UpgradeFlow;

namespace station_popups {

// Wires the buttons and registers the closers. All three outlive the wiring, or Unbind runs first.
void Bind(GraphicGame& graphic, Manager& manager, UpgradeFlow& upgrades);
// Takes the closers back, for a mine that goes before its screen.
void Unbind(GraphicGame& graphic);

} // namespace station_popups
