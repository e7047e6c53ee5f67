#include "cli/App.h"

// The designer's binary: the commands that read and play the data without a window, so it loads
// neither the window's libraries nor the network's.
int main(int argc, char** argv) { return cli::RunDesign(argc, argv); }
