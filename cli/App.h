#pragma once
// The `orefall` command line: parses the subcommand and runs it.

namespace cli {
int Run(int argc, char** argv);
}
