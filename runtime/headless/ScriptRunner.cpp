#include "runtime/headless/ScriptRunner.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace runtime::headless {
namespace {
core::Result<void> writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return core::Failure{"cannot write " + path};
    return {};
}
bool readPoint(std::istringstream& in, double& x, double& y) { return bool(in >> x >> y); }
} // namespace

uint32_t ScriptRunner::keyCode(const std::string& name) {
    namespace K = events::Keyboard;
    static const std::pair<const char*, uint32_t> named[] = {
        {"LEFT", K::LEFT},   {"RIGHT", K::RIGHT}, {"UP", K::UP},         {"DOWN", K::DOWN},
        {"ENTER", K::ENTER}, {"SPACE", K::SPACE}, {"ESCAPE", K::ESCAPE}, {"TAB", K::TAB},
        {"BACKSPACE", K::BACKSPACE}};
    for (auto& [n, code] : named)
        if (name == n) return code;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return uint32_t(c);
    }
    return 0;
}

core::Result<void> ScriptRunner::run(std::istream& script) {
    std::string line;
    int number = 0;
    while (!stopRequested() && std::getline(script, line)) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool quit = false;
        auto done = runLine(line, quit);
        if (!done) return core::Failure{"script line " + std::to_string(number) + ": " + done.error()};
        if (quit) break;
    }
    return {};
}

core::Result<std::shared_ptr<module::LoadedModule>> ScriptRunner::hookedModule() const {
    auto m = target_.module ? target_.module() : nullptr;
    if (!m) return core::Failure{"no game module is loaded"};
    if (!m->table().testHooks) return core::Failure{"the module takes no test calls"};
    return m;
}

core::Result<void> ScriptRunner::runLine(const std::string& line, bool& quit) {
    using core::Failure;
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return {};
    std::istringstream in(line.substr(start));
    std::string cmd;
    in >> cmd;
    auto& loop = clock::Loop::instance();
    auto& stage = loop.stage();
    auto rest = [&] {
        std::string r;
        std::getline(in, r);
        size_t s = r.find_first_not_of(' ');
        return s == std::string::npos ? std::string() : r.substr(s);
    };
    // Input arrives as one event each, isolated like every other event.
    auto input = [&](auto&& fn) {
        core::guarded("input", fn);
        clock::Loop::endOfEvent();
    };
    double x = 0, y = 0;
    if (cmd == "wait") {
        double ms;
        if (!(in >> ms) || ms < 0) return Failure{"wait needs a number of milliseconds"};
        // In steps, so that a stop asked for meanwhile ends even a long wait.
        for (double left = ms; left > 0 && !stopRequested(); left -= WAIT_STEP_MS) loop.advance(std::min(left, WAIT_STEP_MS));
    } else if (cmd == "click") {
        if (!readPoint(in, x, y)) return Failure{"click needs X Y"};
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseDown(x, y); });
        input([&] { stage.mouseUp(x, y); });
    } else if (cmd == "press") {
        if (!readPoint(in, x, y)) return Failure{"press needs X Y"};
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseDown(x, y); });
    } else if (cmd == "release") {
        if (!readPoint(in, x, y)) return Failure{"release needs X Y"};
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseUp(x, y); });
    } else if (cmd == "key") {
        std::string name;
        in >> name;
        uint32_t code = keyCode(name);
        if (!code) return Failure{"unknown key " + name};
        uint32_t ch = code == events::Keyboard::ENTER ? '\r' : (code >= 'A' && code <= 'Z') ? code + 32 : code;
        input([&] { stage.keyDown(code, ch); });
        input([&] { stage.keyUp(code, ch); });
    } else if (cmd == "action") {
        std::string text = rest();
        auto hooked = hookedModule();
        if (!hooked) return Failure{hooked.error()};
        const auto& m = *hooked;
        auto* hooks = m->table().testHooks;
        if (!hooks->runAction) return Failure{"the module takes no actions"};
        // The module's code runs in the module's domain, as every call of the host into it does.
        module::Domain::Scope scope(m->domain());
        hooks->runAction(text.c_str());
    } else if (cmd == "shot") {
        std::string file = rest();
        if (file.empty()) return Failure{"shot needs a file name"};
        if (!stage.writePng(file)) return Failure{"cannot write screenshot " + file};
    } else if (cmd == "state") {
        std::string file = rest();
        auto hooked = hookedModule();
        if (!hooked) return Failure{hooked.error()};
        const auto& m = *hooked;
        auto* hooks = m->table().testHooks;
        if (!hooks->dumpState) return Failure{"the module has no game state to dump"};
        std::string text = "{}";
        {
            module::Domain::Scope scope(m->domain());
            char* json = hooks->dumpState();
            if (json) {
                text = json;
                hooks->freeText(json);
            }
        }
        if (auto written = writeText(file, text + "\n"); !written) return written;
    } else if (cmd == "log") {
        std::string file = rest(), text;
        for (auto& l : core::Log::lines()) text += l + "\n";
        if (auto written = writeText(file, text); !written) return written;
    } else if (cmd == "quit") {
        quit = true;
    } else {
        return Failure{"unknown command: " + line};
    }
    return {};
}

} // namespace runtime::headless
