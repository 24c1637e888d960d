#include "host/gamewrapper/TestHarness.h"

namespace host::gamewrapper {

void TestHarness::createConsole(std::vector<std::shared_ptr<ui::Command>> commands) {
    commands_ = std::move(commands);
    std::string labels;
    for (const auto& c : commands_) labels += (labels.empty() ? "" : ", ") + c->getLabel();
    log("TestHarness: the console window is not built yet; its commands (" + labels + ") are kept", 0);
}

void TestHarness::log(const std::string& message, int level) {
    if (sink_) sink_(message, level);
}

} // namespace host::gamewrapper
