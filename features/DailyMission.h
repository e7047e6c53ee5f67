#pragma once
// The daily mission offer of the main mine: the popup with its three difficulties and their
// rewards, the start of a mission, and the day check against the time server that opens a new
// mission once today's is done.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Database.h"
#include "core/Records.h"
#include "core/SavedPiece.h"
#include "engine/DateTime.h"
#include "engine/SceneObjects.h"
#include "engine/ServerTimeCheck.h"
#include "engine/TextRequest.h"
#include "ui/GUIButton.h"

class GraphicGame;
class MissionHost;
struct Setting;

// Holds the mission record while the main mine runs (the save's `quest`, given back on every
// save), fills the popup from it and starts a mission in the mission mine. One mission a calendar
// day: a completed one blocks every start until a day check on another day clears it.
class DailyMission final : public SavedPiece {
public:
    using Properties = DailyMissionProperties;

    // Beginner, Intermediate and Advanced, each needing one more owned mine than the one before.
    static constexpr std::size_t kMissionCount = 3;
    static constexpr std::string_view description = "Today number of daily mission : ";

    // One row of the popup.
    struct MissionElement {
        GUIButton startButton;
        engine::Label bonusCash;
        engine::Label bonusSuperCash;
        // The lock over a difficulty that needs more mines than the player owns.
        engine::Transform notification{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    };

    // What became of a start.
    enum class StartOutcome {
        Started,
        // Not one of the three difficulties.
        NoSuchMission,
        // The difficulty needs more owned mines.
        Locked,
        // Today's mission is done.
        DoneToday,
        // A start is already on its way to the mission mine.
        AlreadyStarted,
        // The game could not be stored, so the mission did not start; the record is as it was.
        NotStored,
    };

    // What the mission reaches in its scene; everything outlives it.
    struct Services {
        MissionHost& host;
        GraphicGame& graphic;
        const Setting& setting;
        // The day check asks the time server through it; without one (or without an address)
        // no day check ever answers.
        engine::TextRequest* request = nullptr;
        // The time server's address, "http://host:port/".
        std::string timeServer;
    };

    DailyMission();
    // The buttons' handlers and the day check's answer point at this mission.
    DailyMission(const DailyMission&) = delete;
    DailyMission& operator=(const DailyMission&) = delete;

    // Done once by the scene, before the mine starts; until then there is no popup, no start and
    // no day check.
    void Bind(Services bound);

    // The mission record: set when the mine starts, read by every save.
    Properties Property;

    // Called once daily missions are switched on: when the mine starts, the moment missions
    // unlock, and on every return from the background. Starts a day check unless one is waiting
    // for its answer already.
    void Initialize();
    // The day check: asks the time server for today's date. With an answer the popup's button
    // shows, and a mission completed on another day and month makes way for a new one; without
    // one (no server, an error, a garbled answer) nothing changes.
    void Initializing();
    // Total idle income per second of every owned mine: the running one's live income, the
    // others' as they were left.
    double GetIdleCash();
    void OpenDailyMissionPopup();
    // Fixes the reward of mission `missionID` (0 Beginner, 1 Intermediate, 2 Advanced), marks it
    // received and leaves for the mission mine with the game stored. A locked difficulty, a
    // mission done today or a store that fails starts nothing.
    StartOutcome StartMission(std::int32_t missionID);
    void CloseDailyMissionPopup();

    bool IsOpen() const;
    bool IsCheckingDay() const { return dayCheck.Waiting(); }
    // The server's local time at the last day check that had an answer; the earliest date-time
    // until one has.
    const engine::DateTime& Current() const { return current; }
    // The date of the last completed mission, as the last day check read it.
    const engine::DateTime& LastQuest() const { return lastQuest; }
    // The saved game as the last sum of the idle income copied it.
    const Database::Data& Data() const { return data; }
    // Owned mines as of the popup's last filling.
    std::int32_t OwnedMines() const { return static_cast<std::int32_t>(data.mine.size()); }
    std::int32_t Initializations() const { return initializations; }

    // The record is the game's, shared by every mine; it is kept even while missions are locked,
    // so a save gives it back unchanged. Once missions are on, loading initializes.
    void Load(Database::Data& saved) override;
    void Save(Database::Data& saved) const override { saved.quest = Property; }

    // Scene pieces the window draws.
    engine::Label descriptionLabel;
    // Shown while today's mission is done.
    engine::Transform missiontComplete{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    // The main screen's button that opens the popup: hidden until a day check has an answer.
    engine::Transform dailyMissionButton{.position = {}, .yaw = 0, .localScale = {1, 1, 1}, .active = false};
    GUIButton openButton;
    GUIButton closeButton;
    std::array<MissionElement, kMissionCount> missionElement;

private:
    void DayCheckAnswered(const engine::DateTime& local);
    // The row's start is allowed now (owned mines as of the last filling).
    bool Startable(std::size_t row) const;

    MissionHost* host = nullptr;
    GraphicGame* graphic = nullptr;
    const Setting* setting = nullptr;
    engine::DateTime current = engine::DateTime::MinValue();
    engine::DateTime lastQuest = engine::DateTime::MinValue();
    Database::Data data;
    // Calls off a day check still waiting when the mission goes, so its answer never reaches it.
    engine::ServerTimeCheck dayCheck{"the daily mission's day check",
                                     [this](const engine::DateTime& local) { DayCheckAnswered(local); }};
    std::int32_t initializations = 0;
};
