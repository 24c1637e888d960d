// Long random play through the host's own headless run: clicks anywhere but on Quit, keys,
// waits, and whole games cycled in between (tests/endtoend/support/SoakScript.h). Nothing may
// crash (the sanitizer build runs it too), no key on show (of the menu shown, and during a
// game of the in-game bar and every key the game writes for display) may read NaN or
// "undefined", and the saved record must be readable after every line. The links the game opens
// on the way reach a recording opener, never a browser, and each must be a well-formed http or
// https address. MW_SOAK_EVENTS sets the number of random events (tools/soak.sh runs a longer
// soak).
#include "tests/endtoend/support/HeadlessHost.h"
#include "tests/endtoend/support/InProcessHost.h"
#include "tests/endtoend/support/SoakScript.h"
#include "tests/support/EmulationConfig.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace endtoend {
namespace {
namespace fs = std::filesystem;

// Random events of a soak when MW_SOAK_EVENTS does not say.
constexpr long DEFAULT_EVENTS = 20000;
// The game state is read every this many lines (the record after every line).
constexpr long STATE_EVERY = 25;

long soakEvents() {
    const char* v = std::getenv("MW_SOAK_EVENTS");
    const long n = v ? std::atol(v) : 0;
    return n > 0 ? n : DEFAULT_EVENTS;
}

// The keys each menu of the sample game shows or tests (its placeholders and the variables of
// its items), by menu id.
std::map<std::string, std::set<std::string>> menuKeys() {
    std::map<std::string, std::set<std::string>> keys;
    pugi::xml_document config;
    const fs::path file = fs::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated" / "config.xml";
    EXPECT_TRUE(config.load_file(file.c_str())) << file;
    const std::regex placeholder(R"(\{([A-Za-z0-9_]+)\})");
    for (pugi::xml_node menu : config.child("difGame").children("menu")) {
        auto& shown = keys[menu.attribute("id").value()];
        for (pugi::xml_node item : menu.children("item"))
            for (pugi::xml_attribute a : item.attributes()) {
                const std::string name = a.name(), value = a.value();
                if (name == "varName" || name == "visibleVar" || name == "enableVar") shown.insert(value);
                for (std::sregex_iterator m(value.begin(), value.end(), placeholder), end; m != end; ++m)
                    shown.insert((*m)[1]);
            }
        // The arguments of the last action start as "undefined" and are nobody's display.
        shown.erase("param1");
        shown.erase("param2");
    }
    return keys;
}

// The keys on show now: those of the game object's current menu, and during a game those of
// the in-game bar and every key the game writes for display.
std::set<std::string> keysOnShow(const nlohmann::json& state,
                                 const std::map<std::string, std::set<std::string>>& menus) {
    static const std::set<std::string> WRITTEN_FOR_DISPLAY = {"loadingPercent",
                                                              "gameReady",
                                                              "score",
                                                              "hintPower",
                                                              "smallHint",
                                                              "mediumHint",
                                                              "bigHint",
                                                              "secondsLeft",
                                                              "timeLeft",
                                                              "text1",
                                                              "text2",
                                                              "text3",
                                                              "text4",
                                                              "text5",
                                                              "showNext",
                                                              "showHelp",
                                                              "currentSceneName",
                                                              "displayPageNumber",
                                                              "fullScreenDisabled"};
    std::set<std::string> keys;
    auto add = [&](const std::string& menu) {
        if (auto it = menus.find(menu); it != menus.end()) keys.insert(it->second.begin(), it->second.end());
    };
    if (state.contains("currentMenuName") && state["currentMenuName"].is_string()) add(state["currentMenuName"]);
    if (state.value("gameRunning", nlohmann::json(false)) == true) {
        add("interface");
        keys.insert(WRITTEN_FOR_DISPLAY.begin(), WRITTEN_FOR_DISPLAY.end());
    }
    return keys;
}

// What is wrong with the value of a display key, or nothing.
std::string badValue(const nlohmann::json& v) {
    if (v.is_number_float() && !std::isfinite(v.get<double>())) return "a number that is not finite";
    if (v.is_object()) return "not a plain value: " + v.dump(); // how the dump writes NaN and the infinities
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.find("undefined") != std::string::npos || s.find("NaN") != std::string::npos) return "\"" + s + "\"";
    }
    return "";
}

// What is wrong with an address the game opened, or nothing: a link is http or https, names a
// host, and holds no blank, no placeholder left unreplaced and no "undefined" or "NaN".
std::string badLink(const std::string& url) {
    static const std::regex WELL_FORMED(R"(^https?://[a-z0-9]([a-z0-9.-]*[a-z0-9])?(:[0-9]{1,5})?([/?#][^\s{}]*)?$)",
                                        std::regex::icase);
    if (!std::regex_match(url, WELL_FORMED)) return "not a well-formed http(s) address";
    if (url.find("undefined") != std::string::npos || url.find("NaN") != std::string::npos)
        return "holds a value that is not set";
    return "";
}

struct SoakCase {
    const char* name;
    bool touchKeys;
    // The control mode a configuration through --config sets (with the emulated pointer on);
    // none plays the game's own configuration.
    const char* controlMode;
};
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

class SoakTest : public ::testing::TestWithParam<SoakCase> {};

TEST_P(SoakTest, RandomPlayKeepsTheDisplayAndTheRecordSound) {
    HeadlessHost folder;
    InProcessHost host(folder.path("data"));
    const std::string mode = GetParam().controlMode ? GetParam().controlMode : "";
    const fs::path config = mode.empty() ? fs::path() : runtime::testing::EmulationConfig::write(folder.dir(), mode);
    const fs::path record = folder.path("data") / "saveStatemarshwell.json";
    const auto menus = menuKeys();
    SoakScript::Options options;
    options.seed = 20250101;
    options.events = soakEvents();
    options.touchKeys = GetParam().touchKeys;
    options.emulatedPointer = !mode.empty();
    SoakScript script(options);
    std::vector<std::string> problems;
    auto problem = [&](long line, const std::string& what) {
        if (problems.size() < 20) problems.push_back("line " + std::to_string(line) + ": " + what);
    };
    double playCount = 0;
    script.beforeLine = [&](long line) {
        if (fs::exists(record)) {
            std::ifstream in(record);
            std::stringstream ss;
            ss << in.rdbuf();
            if (nlohmann::json::parse(ss.str(), nullptr, false).is_discarded())
                problem(line, "the saved record cannot be read");
        }
        if (line % STATE_EVERY) return;
        const auto state = InProcessHost::gameState();
        if (!state) return problem(line, "no game state");
        for (const auto& key : keysOnShow(*state, menus)) {
            auto it = state->find(key);
            if (it == state->end()) continue;
            const std::string bad = badValue(*it);
            if (!bad.empty()) problem(line, (key + " is ").append(bad));
        }
        if (state->contains("playCount") && (*state)["playCount"].is_number())
            playCount = (*state)["playCount"].get<double>();
        if (!mode.empty() && state->value("controlMode", nlohmann::json()) != mode)
            problem(line, "the control mode is " + state->value("controlMode", nlohmann::json()).dump());
    };
    std::istream lines(&script);
    const auto ran = host.run(lines, config);
    ASSERT_TRUE(ran) << ran.error();
    for (const auto& url : host.opened())
        if (const std::string bad = badLink(url); !bad.empty())
            problems.push_back(("opened " + url).append(": ").append(bad));
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    RecordProperty("linksOpened", int(host.opened().size()));
    EXPECT_GE(script.gamesCycled(), 5) << "fewer whole games than asked for";
    EXPECT_GE(playCount, 5) << "the cycled games did not start";
    EXPECT_GE(script.linesMade(), options.events);
}

INSTANTIATE_TEST_SUITE_P(InputModes, SoakTest,
                         ::testing::Values(SoakCase{"Mouse", false, nullptr}, SoakCase{"Touch", true, "touch"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace endtoend
