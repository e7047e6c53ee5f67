#pragma once
// Managers read back from a save take their seats again: each assigned profile goes to the
// station it was on, and one whose station is missing or taken goes back to the roster.

#include <memory>
#include <vector>

class RosterHost;
struct Profile;

// Seats `profile` on its saved station of `host`'s mine; false (the profile unassigned, the reason
// logged) when that station is missing or has a manager already.
bool AssignLoadedManager(RosterHost& host, const std::shared_ptr<Profile>& profile);

// Seats every assigned profile of `roster`.
void AssignLoadedManagers(RosterHost& host, const std::vector<std::shared_ptr<Profile>>& roster);
