// `orefall save` as a user runs it: the real program over a real save file.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "app/InstanceLock.h"
#include "support/TestPaths.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

// Runs the program through the shell and waits for it to end, so each call is a separate process
// and what one leaves for the next is in the save file.
Outcome Orefall(const std::string& arguments) {
    const char* path = std::getenv("OREFALL_BINARY");
    const std::string command = std::string(path ? path : OREFALL_BINARY_PATH) + " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        outcome.output += buffer.data();
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// Read as binary so that the exported text is compared and copied byte for byte.
std::string Read(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

TEST(SaveCommandTest, ExportImportListAndRestoreOverARealSave) {
    const auto dir = testing_support::FreshTempDir("save-command");
    const std::string save = "--save " + (dir / "orefall.db").string();
    EXPECT_NE(Orefall("save list " + save).output.find("there is no save"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "orefall.db")) << "looking at no save makes none";
    // A headless game is what creates the save that the later steps work on, so the test stops if
    // it fails.
    ASSERT_EQ(Orefall("play --headless " + save).exitCode, 0);

    const auto line = dir / "game.txt";
    ASSERT_EQ(Orefall("save export " + line.string() + " " + save).exitCode, 0);
    const std::string exported = Read(line);
    // rfind with position 0 matches at the start only, so this asks whether the text begins with
    // the prefix.
    EXPECT_EQ(exported.rfind("OREFALL1.", 0), 0u) << exported;
    EXPECT_NE(Orefall("save list " + save).output.find("No backups yet."), std::string::npos);

    // A damaged line is refused and the save keeps what it had: still no backup.
    std::string damaged = exported;
    // The middle character becomes Q, or R if it was Q already, so the text is changed whatever
    // the export held.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'Q' ? 'R' : 'Q';
    std::ofstream(dir / "damaged.txt") << damaged;
    const Outcome refused = Orefall("save import " + (dir / "damaged.txt").string() + " " + save);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.output.find("checksum does not match"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("Nothing was changed."), std::string::npos) << refused.output;
    EXPECT_NE(Orefall("save list " + save).output.find("No backups yet."), std::string::npos);

    // The undamaged line is taken, and the game it replaces becomes backup 1, which the listing
    // shows and the restore below uses.
    const Outcome imported = Orefall("save import " + line.string() + " " + save);
    EXPECT_EQ(imported.exitCode, 0) << imported.output;
    const Outcome listed = Orefall("save list " + save);
    EXPECT_NE(listed.output.find(" 1  "), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("replaced  Gold"), std::string::npos) << listed.output;
    EXPECT_EQ(Orefall("save restore 1 " + save).exitCode, 0);
    // Number 9 was never made, so the refusal has to name the number asked for.
    const Outcome none = Orefall("save restore 9 " + save);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.output.find("no backup number 9"), std::string::npos) << none.output;

    // While a game plays the save, it is not replaced under it; it can still be exported.
    app::InstanceLock playing(dir / "orefall.db");
    ASSERT_TRUE(playing.Held());
    EXPECT_EQ(Orefall("save import " + line.string() + " " + save).exitCode, 1);
    // Without a file name the export still succeeds, and it does not need the lock.
    EXPECT_EQ(Orefall("save export " + save).exitCode, 0);
}

} // namespace
