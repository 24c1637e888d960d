#include "runtime/headless/ScriptRunner.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Keyboard.h"

#include <algorithm>
#include <fstream>
#include <sstream>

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

bool ScriptRunner::runLine(const std::string& line, std::string& error, bool& quit) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') return true;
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
        if (!(in >> ms) || ms < 0) return error = "wait needs a number of milliseconds", false;
        // In steps, so that a stop asked for meanwhile ends even a long wait.
        for (double left = ms; left > 0 && !stopRequested(); left -= WAIT_STEP_MS) loop.advance(std::min(left, WAIT_STEP_MS));
    } else if (cmd == "click") {
        if (!readPoint(in, x, y)) return error = "click needs X Y", false;
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseDown(x, y); });
        input([&] { stage.mouseUp(x, y); });
    } else if (cmd == "press") {
        if (!readPoint(in, x, y)) return error = "press needs X Y", false;
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseDown(x, y); });
    } else if (cmd == "release") {
        if (!readPoint(in, x, y)) return error = "release needs X Y", false;
        input([&] { stage.mouseMove(x, y); });
        input([&] { stage.mouseUp(x, y); });
    } else if (cmd == "key") {
        std::string name;
        in >> name;
        uint32_t code = keyCode(name);
        if (!code) return error = "unknown key " + name, false;
        uint32_t ch = code == events::Keyboard::ENTER ? '\r' : (code >= 'A' && code <= 'Z') ? code + 32 : code;
        input([&] { stage.keyDown(code, ch); });
        input([&] { stage.keyUp(code, ch); });
    } else if (cmd == "action") {
        std::string text = rest();
        auto m = hookedModule(error);
        if (!m) return false;
        auto* hooks = m->table().testHooks;
        if (!hooks->runAction) return error = "the module takes no actions", false;
        // The module's code runs in the module's domain, as every call of the host into it does.
        core::Domain::Scope scope(m->domain());
        hooks->runAction(text.c_str());
    } else if (cmd == "shot") {
        std::string file = rest();
        if (file.empty()) return error = "shot needs a file name", false;
        if (!stage.writePng(file)) return error = "cannot write screenshot " + file, false;
    } else if (cmd == "state") {
        std::string file = rest();
        auto m = hookedModule(error);
        if (!m) return false;
        auto* hooks = m->table().testHooks;
        if (!hooks->dumpState) return error = "the module has no game state to dump", false;
        std::string text = "{}";
        {
            core::Domain::Scope scope(m->domain());
            char* json = hooks->dumpState();
            if (json) {
                text = json;
                hooks->freeText(json);
            }
        }
        if (!writeText(file, text + "\n", error)) return false;
    } else if (cmd == "log") {
        std::string file = rest(), text;
        for (auto& l : core::Log::lines()) text += l + "\n";
        if (!writeText(file, text, error)) return false;
    } else if (cmd == "quit") {
        quit = true;
    } else {
        return error = "unknown command: " + line, false;
    }
    return true;
}

} // namespace runtime::headless
