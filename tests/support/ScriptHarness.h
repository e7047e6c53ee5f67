#pragma once
// The fixture of the tests that play scripts as `orefall simulate` does: the shipped balance and
// layout, a script run to its prints, and the refusal of a bad one.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "cli/ScriptRunner.h"
#include "core/MineLayoutLoader.h"
#include "core/SettingLoader.h"
#include "engine/Json.h"
#include "support/TestPaths.h"

namespace testing_support {

class ScriptHarness : public testing::Test {
protected:
    // The prints of a script: a list of steps, or an object with its "steps".
    engine::Json Run(const engine::Json& script) {
        cli::ScriptRunner runner(setting, layout, script.is_object() ? script : engine::Json::object());
        return runner.Run(script.is_object() ? script["steps"] : script);
    }
    // What the runner says of a script it refuses, or "accepted".
    std::string Refusal(const char* steps) {
        try {
            Run(engine::Json::parse(steps));
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "accepted";
    }

    Setting setting = LoadSetting(SourceDir() / "data" / "setting.json");
    MineLayout layout = LoadMineLayout(SourceDir() / "data" / "scenes" / "game.json");
};

} // namespace testing_support
