// `orefall save`: the game's backups and its transfer as one line of text, from the command line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "app/InstanceLock.h"
#include "cli/Commands.h"
#include "core/Database.h"
#include "core/SaveBackups.h"
#include "core/Utilities.h"
#include "engine/DateTime.h"
#include "engine/SqliteStore.h"

namespace cli {
namespace {

// One set of fields serves all four subcommands, which works because exactly one of them runs per
// call. An empty save means the default path. The file field is the target of an export and the
// source of an import, and backup is read by restore alone.
struct SaveOptions {
    std::string save;
    std::string file;
    std::string backup;
};

// Reads the line to import from a file, or standard input for "-", refusing more than any game.
std::string ReadLine(const std::string& file) {
    std::ostringstream read;
    // A file named "-" is never opened; the name always selects standard input.
    if (file == "-") {
        read << std::cin.rdbuf();
    } else {
        // Binary mode hands over the bytes as they are, without line ending translation on
        // platforms that do it.
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error(fmt::format("cannot read {}", file));
        // Going to the end first gives the size, so an oversized file is refused before any of it
        // is held in memory.
        in.seekg(0, std::ios::end);
        if (static_cast<std::uintmax_t>(in.tellg()) > SaveArchive::kMaxLineBytes)
            throw SaveArchiveError(fmt::format("{} is larger than any saved game", file));
        // Without going back to the start the read below would begin at the end of the file and
        // yield nothing.
        in.seekg(0);
        read << in.rdbuf();
    }
    return read.str();
}

// Runs `body` over the save, once no game holds it: replacing a save under a running game would be
// undone by its next store.
int WithSave(const SaveOptions& options, const char* verb,
             const std::function<int(engine::KeyValueStore&, SaveBackups&)>& body) {
    // The default path applies only when --save was left out or given as empty text.
    const std::filesystem::path path =
        options.save.empty() ? engine::SqliteStore::DefaultPath() : std::filesystem::path(options.save);
    // Only an import may start a save where there is none; the others would leave an empty one.
    std::error_code missing;
    // The overload with an error code does not throw: a path that cannot be examined counts as
    // absent and ends in the message below.
    if (std::string_view(verb) != "import" && !std::filesystem::exists(path, missing)) {
        std::fprintf(stderr, "orefall save %s: there is no save at %s\n", verb, path.string().c_str());
        return 1;
    }
    // Reading the save needs no lock (a running game's store stays whole); replacing it does.
    const bool replacing = std::string_view(verb) == "import" || std::string_view(verb) == "restore";
    // Declared before the store, so it is destroyed after it: the store is closed by the time the
    // lock is let go. For export and list it stays empty and the check below passes.
    std::optional<app::InstanceLock> lock;
    if (replacing) lock.emplace(path);
    if (lock && !lock->Held()) {
        std::fprintf(stderr, "orefall save %s: %s\n", verb, lock->Problem().c_str());
        return 1;
    }
    engine::SqliteStore store(path);
    // The note goes to standard error, because standard output may be carrying the exported line.
    if (auto note = store.RecoveryNote()) std::fprintf(stderr, "%s\n", note->c_str());
    engine::SystemClock clock;
    SaveBackups backups(store, clock, Database::kDefaultDataName);
    // Only SaveArchiveError becomes a message and exit status 1 here. Other exceptions, such as
    // the runtime_error ReadLine throws for a file it cannot open, pass on to the caller.
    try {
        return body(store, backups);
    } catch (const SaveArchiveError& e) {
        std::fprintf(stderr, "orefall save %s: %s%s\n", verb, e.what(), replacing ? " Nothing was changed." : "");
        return 1;
    }
}

} // namespace

// Declares the subcommands and returns the parent with the action to run. Nothing touches a save
// here: the action runs after parsing, asks which subcommand was parsed and hands that one's work
// to WithSave.
Command AddSaveCommand(CLI::App& app) {
    // Shared, because the parser writes into these fields and the action reads them after this
    // function has returned. The copy captured by the action keeps them alive.
    auto options = std::make_shared<SaveOptions>();
    auto* sub = app.add_subcommand("save", "Back up, restore, export or import the saved game");
    // Exactly one nested subcommand must be given, which is what lets the action treat its last
    // branch as restore.
    sub->require_subcommand(1);
    const auto withSave = [&options](CLI::App* command) {
        command->add_option("--save", options->save, "save file (default: orefall.db in the per-user data folder)");
    };
    auto* exportCommand = sub->add_subcommand("export", "Print the game as one line of text, or write it to a file");
    exportCommand->add_option("file", options->file, "file to write the line to (default: standard output)");
    withSave(exportCommand);
    auto* importCommand =
        sub->add_subcommand("import", "Replace the game by an exported line, backing up the game first");
    importCommand->add_option("file", options->file, "file holding the line, or - for standard input")->required();
    withSave(importCommand);
    auto* listCommand = sub->add_subcommand("list", "List the backups, newest first");
    withSave(listCommand);
    auto* restoreCommand = sub->add_subcommand("restore", "Replace the game by a backup, backing up the game first");
    restoreCommand->add_option("backup", options->backup, "the backup's number in the list (1 is the newest) or key")
        ->required();
    withSave(restoreCommand);

    return {sub, [options, exportCommand, importCommand, listCommand, restoreCommand]() {
                if (exportCommand->parsed()) {
                    return WithSave(*options, "export", [&](engine::KeyValueStore&, SaveBackups& backups) {
                        // The line is made before the output file is opened, so an export that
                        // throws does not truncate a file already there.
                        const std::string line = backups.Export();
                        if (options->file.empty()) {
                            std::printf("%s\n", line.c_str());
                            return 0;
                        }
                        std::ofstream out(options->file, std::ios::binary | std::ios::trunc);
                        out << line << '\n';
                        // Buffered bytes may fail only when they are written out, for example on a
                        // full disk. Flushing first lets the check below see that, and it catches
                        // a failed open as well.
                        out.flush();
                        if (!out) {
                            std::fprintf(stderr, "orefall save export: could not write %s\n", options->file.c_str());
                            return 1;
                        }
                        std::printf("The game is exported to %s.\n", options->file.c_str());
                        return 0;
                    });
                }
                if (importCommand->parsed()) {
                    return WithSave(*options, "import", [&](engine::KeyValueStore&, SaveBackups& backups) {
                        // ReadLine finishes before Import is called, so a file that is missing or
                        // too large ends the command with the game untouched.
                        backups.Import(ReadLine(options->file));
                        std::printf("The game is imported; the game it replaced is kept as a backup.\n");
                        return 0;
                    });
                }
                if (listCommand->parsed()) {
                    return WithSave(*options, "list", [&](engine::KeyValueStore&, SaveBackups& backups) {
                        const auto entries = backups.List();
                        if (entries.empty()) std::printf("No backups yet.\n");
                        int number = 0;
                        // Numbers start at 1 and follow the order of List. Restore counts through
                        // the same order, so the two must change together.
                        for (const auto& entry : entries)
                            std::printf("%2d  %s  %-8s  %-8s  cash %s  prestiges %d\n", ++number, entry.made.c_str(),
                                        std::string(SaveBackups::KindName(entry.kind)).c_str(), entry.mine.c_str(),
                                        Utilities::ConvertCash(entry.cash).c_str(), entry.prestiges);
                        return 0;
                    });
                }
                (void)restoreCommand;
                // Reached only for restore, since the other three have returned above and one of
                // the four is required.
                return WithSave(*options, "restore", [&](engine::KeyValueStore&, SaveBackups& backups) {
                    std::string key = options->backup;
                    const auto entries = backups.List();
                    // One to six digits are read as a number from the list, and anything else is
                    // passed on as a key. The limit of six keeps std::stoul from overflowing: "12"
                    // is a number, while "1234567" is taken as a key.
                    if (!key.empty() && key.size() <= 6 && key.find_first_not_of("0123456789") == std::string::npos) {
                        const auto number = std::stoul(key);
                        // With three backups listed, "3" picks entries[2], while "0" and "4" are
                        // refused. Zero has to be caught here, because number - 1 would wrap
                        // around in unsigned arithmetic.
                        if (number < 1 || number > entries.size())
                            throw SaveArchiveError(
                                fmt::format("There is no backup number {} ({} are listed).", key, entries.size()));
                        key = entries[number - 1].key;
                    }
                    // The key is used from here on, so the message names the backup itself and not
                    // its place in a list that may shift as backups are added.
                    backups.Restore(key);
                    std::printf("The backup \"%s\" is restored; the game it replaced is kept as a backup.\n",
                                key.c_str());
                    return 0;
                });
            }};
}

} // namespace cli
