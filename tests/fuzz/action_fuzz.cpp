// Fuzz target: action texts with placeholders, run through the action registry. The first line
// is the action text; every further line "name=value" sets a game variable first, so that
// placeholders have values to fill in (values with placeholders, ";" and "," included).
#include "engine/GameState.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DataXML.h"

#include "tests/fuzz/FuzzSupport.h"

#include <stdexcept>

namespace {

using engine::core::ActionCallback;
using engine::core::ActionManager;

void registerActions() {
    engine::core::DataXML::setSource(R"(<difGame><config><gameName name="fuzz"/></config><gameVars/></difGame>)");
    engine::GameState::init(); // "setVar" and "toggleVar"
    auto any = [](const std::vector<std::string>&) {};
    ActionManager::registerAction("none", ActionCallback::make(0, 0, any));
    ActionManager::registerAction("upToTwo", ActionCallback::make(0, 2, any));
    ActionManager::registerAction("oneOrMore", ActionCallback::make(1, ActionCallback::OPEN_ENDED, any));
    ActionManager::registerAction(ActionManager::DEFAULT_HANDLER, ActionCallback::make(1, 1, any));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startRun();
    registerActions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text(data, size);
    const size_t firstEnd = std::min(input.find('\n'), input.size());
    size_t at = firstEnd + 1;
    while (at < input.size()) {
        const size_t end = std::min(input.find('\n', at), input.size());
        const std::string_view line = input.substr(at, end - at);
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            engine::GameState::set(line.substr(0, equals), std::string(line.substr(equals + 1)));
        at = end + 1;
    }
    const std::string_view action = input.substr(0, firstEnd);
    try {
        ActionManager::doAction(action);
    } catch (const std::exception&) {
        // An argument-count error ends that action run, as it ends the event that ran it.
    }
    engine::GameState::reset();
    runtime::core::Log::clear();
    return 0;
}
