#include "runtime/headless/ScriptRunner.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Keyboard.h"
#include "runtime/headless/ScriptLine.h"

#include <algorithm>
#include <fstream>

namespace runtime::headless {
namespace {
bool writeText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
} // namespace

int ScriptRunner::run(std::istream& script, std::string& error) {
    std::string line;
    int number = 0;
    while (!stopRequested() && std::getline(script, line)) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool quit = false;
        std::string what;
        if (!runLine(line, what, quit)) {
            error = "script line " + std::to_string(number) + ": " + what;
            return 1;
        }
        if (quit) break;
    }
    return 0;
}

std::shared_ptr<module::LoadedModule> ScriptRunner::hookedModule(std::string& error) const {
    auto m = target_.module ? target_.module() : nullptr;
    if (!m) {
        error = "no game module is loaded";
        return nullptr;
    }
    if (!m->table().testHooks) {
        error = "the module takes no test calls";
        return nullptr;
    }
    return m;
}

bool ScriptRunner::runLine(const std::string& text, std::string& error, bool& quit) {
    std::optional<ScriptLine> parsed = ScriptLine::parse(text, error);
    if (!parsed) return false;
    const ScriptLine& line = *parsed;
    auto& loop = clock::Loop::instance();
    auto& stage = loop.stage();
    // Input arrives as one event each, isolated like every other event.
    auto input = [&](auto&& fn) {
        core::guarded("input", fn);
        clock::Loop::endOfEvent();
    };
    const double x = line.x, y = line.y;
    switch (line.command) {
    case ScriptLine::Command::Nothing: break;
    case ScriptLine::Command::Wait:
        // In steps, so that a stop asked for meanwhile ends even a long wait.
        for (double left = line.milliseconds; left > 0 && !stopRequested(); left -= WAIT_STEP_MS)
            loop.advance(std::min(left, WAIT_STEP_MS));
        break;
    case ScriptLine::Command::Click:
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseDown(x, y); });
        input([&] { stage.mouseUp(x, y); });
        break;
    case ScriptLine::Command::Press:
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseDown(x, y); });
        break;
    case ScriptLine::Command::Release:
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseUp(x, y); });
        break;
    case ScriptLine::Command::Key: {
        const uint32_t code = line.key;
        uint32_t ch = code == events::Keyboard::ENTER ? '\r' : (code >= 'A' && code <= 'Z') ? code + 32 : code;
        input([&] { stage.keyDown(code, ch); });
        input([&] { stage.keyUp(code, ch); });
        break;
    }
    case ScriptLine::Command::Action: {
        auto m = hookedModule(error);
        if (!m) return false;
        auto* hooks = m->table().testHooks;
        if (!hooks->runAction) return error = "the module takes no actions", false;
        // The module's code runs in the module's domain, as every call of the host into it does:
        // what the action starts (timers, tweens, listeners) ends when the module is unloaded.
        core::Domain::Scope scope(m->domain());
        hooks->runAction(line.text.c_str());
        break;
    }
    case ScriptLine::Command::Shot:
        if (!stage.writePng(line.text)) return error = "cannot write screenshot " + line.text, false;
        break;
    case ScriptLine::Command::State: {
        auto m = hookedModule(error);
        if (!m) return false;
        auto* hooks = m->table().testHooks;
        if (!hooks->dumpState) return error = "the module has no game state to dump", false;
        std::string json = "{}";
        {
            core::Domain::Scope scope(m->domain());
            if (char* dumped = hooks->dumpState()) {
                json = dumped;
                hooks->freeText(dumped);
            }
        }
        if (!writeText(line.text, json + "\n", error)) return false;
        break;
    }
    case ScriptLine::Command::Log: {
        std::string log;
        for (auto& l : core::Log::lines()) log += l + "\n";
        if (!writeText(line.text, log, error)) return false;
        break;
    }
    case ScriptLine::Command::Quit: quit = true; break;
    }
    return true;
}

} // namespace runtime::headless
