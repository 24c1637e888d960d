#pragma once
// The test console of the testing build. Its window is not built yet: its log goes to the
// sink it is given (standard error in the testing build), and its commands are kept.
#include "host/gamewrapper/HostLog.h"
#include "host/ui/Command.h"

#include <memory>
#include <vector>

namespace host::gamewrapper {

class TestHarness {
public:
    explicit TestHarness(LogFunction sink) : sink_(std::move(sink)) {}

    void createConsole(std::vector<std::shared_ptr<ui::Command>> commands);
    // The log the controller gives to the game host and to itself.
    void log(const std::string& message, int level = 0);
    void dispose() {}

    const std::vector<std::shared_ptr<ui::Command>>& commands() const { return commands_; }

private:
    LogFunction sink_;
    std::vector<std::shared_ptr<ui::Command>> commands_;
};

} // namespace host::gamewrapper
