/*
 * Lists the backups and moves the whole game through restore, export and import. Open reads the
 * list, and each restore button refers to it by index. Restore and import take two steps: the
 * question goes to confirm, and only its action calls replaceGame with the change to run, where a
 * false result leads to Refused. Export stores the running game first, so the line holds its
 * current state, and reports the outcome in the status.
 */
#include "game/BackupScreen.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "core/Database.h"
#include "core/Utilities.h"
#include "engine/Clipboard.h"
#include "engine/Log.h"

namespace {

// Writes the line whole or not at all: through a new file renamed over the old one.
bool WriteWhole(const std::string& file, const std::string& line) {
    const std::filesystem::path target(file);
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        // The inner scope closes the stream before the rename, which Windows can refuse for a file
        // still open.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << line << '\n';
        // Flushed first, so an error in the buffered bytes shows in the check and the old file
        // stays.
        out.flush();
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    return !error;
}

} // namespace

BackupScreen::BackupScreen(Collaborators collaborators) : c(std::move(collaborators)) {
    closeButton.onClicked.push_back([this] { Close(); });
    exportButton.onClicked.push_back([this] { Export(); });
    importButton.onClicked.push_back([this] { AskImport(); });
}

void BackupScreen::Open() {
    open = true;
    status.clear();
    entries = c.backups.List();
    // Cleared before resizing: a button kept from an earlier Open would gain a second callback and
    // ask twice.
    restoreButtons.clear();
    restoreButtons.resize(entries.size());
    for (std::size_t i = 0; i < restoreButtons.size(); ++i)
        restoreButtons[i].onClicked.push_back([this, i] { AskRestore(i); });
}

void BackupScreen::Close() { open = false; }

void BackupScreen::Refused() {
    // The list is read again: the refusal may have come from a backup that can no longer be read.
    Open();
    // Set after Open, which clears the status.
    status = "Your game was not replaced; nothing was changed.";
}

void BackupScreen::AskRestore(std::size_t index) {
    if (index >= entries.size()) return;
    const SaveBackups::Entry entry = entries[index];
    // The key is held by value, since the list may be read again before the question is answered.
    c.confirm(
        [this, key = entry.key] {
            if (!c.replaceGame([this, &key] { c.backups.Restore(key); })) Refused();
        },
        fmt::format("Restore the game of {} ({}, {} cash)? The game you play now is kept as a backup.", entry.made,
                    entry.mine, Utilities::ConvertCash(entry.cash)));
}

void BackupScreen::Export() {
    std::string line;
    try {
        c.storeGame();
        line = c.backups.Export();
    } catch (const std::exception& e) {
        status = e.what();
        return;
    }
    const bool copied = c.clipboard && c.clipboard->Copy(line);
    const bool written = !c.exportFile.empty() && WriteWhole(c.exportFile, line);
    if (copied && written) {
        status = fmt::format("Your game is copied to the clipboard and saved in {}.", c.exportFile);
    } else if (copied) {
        status = "Your game is copied to the clipboard.";
    } else if (written) {
        status = fmt::format("Your game is saved in {}.", c.exportFile);
    } else {
        status = "Your game could not be copied to the clipboard nor written to a file.";
    }
    engine::Log(engine::LogLevel::Info, status);
}

void BackupScreen::AskImport() {
    const auto text = c.clipboard ? c.clipboard->Paste() : std::nullopt;
    if (!text || text->empty()) {
        status = "The clipboard holds no text: copy an exported game first.";
        return;
    }
    std::string made;
    try {
        // Decoded here for its date and to refuse a damaged line before any question; Import later
        // gets the text as pasted.
        made = SaveArchive::Decode(*text, Database::kDefaultDataName).made;
    } catch (const SaveArchiveError& e) {
        status = fmt::format("{} Nothing was changed.", e.what());
        return;
    }
    c.confirm(
        [this, line = *text] {
            if (!c.replaceGame([this, &line] { c.backups.Import(line); })) Refused();
        },
        fmt::format("Replace your game by the one exported on {}? The game you play now is kept as a backup.", made));
}
