#pragma once
// The backups screen the settings open: the backups with their date, mine, cash and prestiges,
// each restored after a question; and the game's transfer as one line of text, copied to the
// clipboard and a file beside the save, or taken from the clipboard. A damaged text is refused
// with what is wrong, and whatever replaces the game keeps the game it replaces as a backup.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/SaveBackups.h"
#include "ui/GUIButton.h"

namespace engine {
class Clipboard;
} // namespace engine

class BackupScreen {
public:
    struct Collaborators {
        SaveBackups& backups;
        // Absent in runs without a window.
        engine::Clipboard* clipboard;
        // Where an exported line is written besides the clipboard; empty for nowhere.
        std::string exportFile;
        std::function<void(std::function<void()> action, std::string text)> confirm;
        // Writes the running game to the store, so what is backed up or exported is the game now.
        std::function<void()> storeGame;
        // Stores the game, runs `replace` over the store and starts the game again from what it
        // holds then; a refusal (`replace` throws) is told and changes nothing. True when replaced.
        std::function<bool(const std::function<void()>& replace)> replaceGame;
    };

    explicit BackupScreen(Collaborators collaborators);
    BackupScreen(const BackupScreen&) = delete;
    BackupScreen& operator=(const BackupScreen&) = delete;

    void Open();
    void Close();
    bool IsOpen() const { return open; }
    // Newest first, read when the screen opened.
    const std::vector<SaveBackups::Entry>& Entries() const { return entries; }
    // What the last action came to, shown under the buttons.
    const std::string& Status() const { return status; }

    // Asks whether to restore the backup listed at `index`; a yes restores it.
    void AskRestore(std::size_t index);
    // The game as one line, to the clipboard and the export file.
    void Export();
    // Reads the clipboard's line; a whole game is offered after a question, a damaged one refused.
    void AskImport();

    GUIButton closeButton;
    GUIButton exportButton;
    GUIButton importButton;
    // One per entry, in its order: asks whether to restore it.
    std::vector<GUIButton> restoreButtons;

private:
    void Refused();

    Collaborators c;
    bool open = false;
    std::vector<SaveBackups::Entry> entries;
    std::string status;
};
