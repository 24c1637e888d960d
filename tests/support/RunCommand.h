#pragma once
// Runs a program of the test display tools (xdotool, import) and waits for it, or finds out
// whether one is installed.
#include <string>
#include <vector>

namespace host::ui::test {

// The exit status, or -1 when the program could not be started or did not exit normally.
int runCommand(const std::vector<std::string>& argv);
// What the program wrote to its standard output; empty when it could not run.
std::string commandOutput(const std::vector<std::string>& argv);
// Whether an executable of that name lies in a folder of the PATH.
bool onPath(const std::string& program);

} // namespace host::ui::test
