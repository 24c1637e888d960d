/*
 * Carries out a script line by line against the loop's stage, the loaded module's test hooks and
 * output files. run reads the lines, counts them and decides when to stop; runLine parses one,
 * does its work and returns any failure, to which run adds the line number. Pointer and key
 * commands become separate guarded events, while action and state first obtain the module through
 * hookedModule.
 */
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
core::Result<void> writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return core::Failure{"cannot write " + path};
    return {};
}
} // namespace

core::Result<void> ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    // The stop is tested before reading, so once it is requested no further line is taken from the
    // script.
    while (!stopRequested() && std::getline(script, line)) {
        // Blank lines and comments count too, so the number in a failure matches the line in the
        // script file.
        number++;
        // Without this a file name from a script with CRLF line ends would keep the '\r', as the
        // parser leaves the rest of a line untouched.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool quit = false;
        auto done = runLine(line, quit);
        if (!done) return core::Failure{"script line " + std::to_string(number) + ": " + done.error()};
        if (quit) break;
    }
    return {};
}

core::Result<std::shared_ptr<module::LoadedModule>> ScriptRunner::hookedModule() const {
    // An empty std::function throws when called, so a target without one is treated as having no
    // module.
    auto m = target_.module ? target_.module() : nullptr;
    if (!m) return core::Failure{"no game module is loaded"};
    if (!m->table().testHooks) return core::Failure{"the module takes no test calls"};
    return m;
}

core::Result<void> ScriptRunner::runLine(const std::string& text, bool& quit) {
    using core::Failure;
    auto parsed = ScriptLine::parse(text);
    if (!parsed) return Failure{parsed.error()};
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
    // The last step is cut to what is left: 2500 ms advance the clock by 1000, 1000 and 500.
    case ScriptLine::Command::Wait:
        // In steps, so that a stop asked for meanwhile ends even a long wait.
        for (double left = line.milliseconds; left > 0 && !stopRequested(); left -= WAIT_STEP_MS)
            loop.advance(std::min(left, WAIT_STEP_MS));
        break;
    case ScriptLine::Command::Click:
        // The pointer moves first, so that it is already at the spot when the button goes down.
        // One click is three events, each closed by its own endOfEvent.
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
    case ScriptLine::Command::Move: input([&] { stage.mouseMove(x, y); }); break;
    case ScriptLine::Command::Key: {
        const uint32_t code = line.key;
        const bool letter = code >= 'A' && code <= 'Z';
        // Enter types '\r'. A letter's code is its capital, and adding 32 gives the small one (65
        // to 97) unless Shift is held.
        uint32_t ch = code == events::Keyboard::ENTER ? '\r' : letter && !line.shift ? code + 32 : code;
        const events::KeyModifiers held{.control = line.control, .shift = line.shift};
        input([&] { stage.keyDown(code, ch, held); });
        input([&] { stage.keyUp(code, ch, held); });
        break;
    }
    case ScriptLine::Command::Action: {
        // The module is asked for again on each such line, as the host may have changed it since
        // the last one. The pointer in `hooked` holds on to it while its hook runs.
        auto hooked = hookedModule();
        if (!hooked) return Failure{hooked.error()};
        const auto& m = *hooked;
        auto* hooks = m->table().testHooks;
        if (!hooks->runAction) return Failure{"the module takes no actions"};
        // The module's code runs in the module's domain, as every call of the host into it does:
        // what the action starts (timers, tweens, listeners) ends when the module is unloaded.
        core::Domain::Scope scope(m->domain());
        hooks->runAction(line.text.c_str());
        break;
    }
    case ScriptLine::Command::Shot:
        if (!stage.writePng(line.text)) return Failure{"cannot write screenshot " + line.text};
        break;
    case ScriptLine::Command::State: {
        auto hooked = hookedModule();
        if (!hooked) return Failure{hooked.error()};
        const auto& m = *hooked;
        auto* hooks = m->table().testHooks;
        if (!hooks->dumpState) return Failure{"the module has no game state to dump"};
        // Stays as the file's content when dumpState returns null.
        std::string json = "{}";
        {
            core::Domain::Scope scope(m->domain());
            if (char* dumped = hooks->dumpState()) {
                // Copied before freeText hands the text back to the module that made it; `dumped`
                // must not be used after that.
                json = dumped;
                hooks->freeText(dumped);
            }
        }
        // Written after the scope has closed, so the file work is done outside the module's
        // domain.
        if (auto written = writeText(line.text, json + "\n"); !written) return written;
        break;
    }
    case ScriptLine::Command::Log: {
        std::string log;
        for (auto& l : core::Log::lines()) log += l + "\n";
        if (auto written = writeText(line.text, log); !written) return written;
        break;
    }
    case ScriptLine::Command::Quit: quit = true; break;
    }
    return {};
}

} // namespace runtime::headless
