/*
 * Keeps the game's variables in one process-wide store that is reached by name. Names in a fixed
 * table have a type, and every write to them is converted to it; other names come into being when
 * first set and keep the value as given. Start-up registers the two variable actions, sets the
 * start values, takes the game's name from the configuration and then loads saved progress, in
 * that order because the record's name is built from the game's name. Saving copies progress into
 * the same record, hands an XML summary to the external interface if there is one, and writes the
 * record last.
 */
#include "engine/GameState.h"

#include "engine/ExternalAPIManager.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DataXML.h"
#include "runtime/core/Log.h"
#include "runtime/storage/LocalRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <unordered_map>

namespace engine {
namespace {

// Decides which conversion a write goes through and what a variable without a start text begins
// as.
enum class Type { Text, Number, Integer, Boolean };

struct Declared {
    std::string_view name;
    Type type;
    // nullptr: a text without value, a number that is NaN, an integer 0, a Boolean false
    const char* start;
};

// Every variable the module's code declares, with its type and start value.
constexpr auto DECLARED = std::to_array<Declared>({
    {"allowResize", Type::Boolean, "true"},
    {"bigHint", Type::Text, nullptr},
    {"bubbleRevealed", Type::Text, nullptr},
    {"cheatsOn", Type::Text, nullptr},
    {"clickTolerance", Type::Text, "0"},
    {"controlMode", Type::Text, "mouse"},
    {"currentMenuName", Type::Text, nullptr},
    {"currentMenuScreen", Type::Text, nullptr},
    {"currentMusic", Type::Text, "music"},
    {"currentScene", Type::Number, nullptr},
    {"currentSceneName", Type::Text, "Waiting..."},
    {"customNextSceneFlag", Type::Boolean, "false"},
    {"customTransitionTime", Type::Number, "1"},
    {"defaultHideTransition", Type::Text, nullptr},
    {"differencesNeededToAdvance", Type::Number, nullptr},
    {"difficultyLevel", Type::Integer, "0"},
    {"difficultyMode", Type::Text, "normal"},
    {"disableMenuTransitions", Type::Text, nullptr},
    {"disableSceneTransitions", Type::Text, nullptr},
    {"displayPageNumber", Type::Number, nullptr},
    {"dragTolerance", Type::Text, nullptr},
    {"externalAssetDownloadPercent", Type::Text, nullptr},
    {"fullScreenDisabled", Type::Text, nullptr},
    {"fullScreenMode", Type::Text, nullptr},
    {"gameName", Type::Text, "gameNameNotDefined"},
    {"gameReady", Type::Text, "false"},
    {"gameRunning", Type::Boolean, nullptr},
    {"hardModeUnlocked", Type::Text, "false"},
    {"highestSceneReached", Type::Number, "0"},
    {"highScoresStatus", Type::Text, nullptr},
    {"hint1Power", Type::Text, "500"},
    {"hint2Power", Type::Text, "1000"},
    {"hint3Power", Type::Text, "2000"},
    {"hintPower", Type::Number, nullptr},
    {"hintsOn", Type::Text, nullptr},
    {"host", Type::Text, nullptr},
    {"largeHintsUsed", Type::Number, nullptr},
    {"level", Type::Number, nullptr},
    {"loadingPercent", Type::Number, nullptr},
    {"matchClick", Type::Text, nullptr},
    {"mediumHint", Type::Text, nullptr},
    {"mediumHintsUsed", Type::Number, nullptr},
    {"menuAppend", Type::Text, ""},
    {"menuTransitionTime", Type::Text, "1"},
    {"missedClicks", Type::Number, nullptr},
    {"mobileApp", Type::Boolean, "false"},
    {"musicOn", Type::Text, nullptr},
    {"musicVolume", Type::Text, "1"},
    {"nativeGameHeight", Type::Number, nullptr},
    {"nativeGameWidth", Type::Number, nullptr},
    {"nextSceneNumber", Type::Number, nullptr},
    {"orgFrameRate", Type::Number, nullptr},
    {"overrideDisplayCount", Type::Text, nullptr},
    {"overrideFindCount", Type::Text, nullptr},
    {"param1", Type::Text, "undefined"},
    {"param2", Type::Text, "undefined"},
    {"playCount", Type::Number, nullptr},
    {"playerName", Type::Text, nullptr},
    {"popupTextX", Type::Number, "0"},
    {"popupTextY", Type::Number, "0"},
    {"previousMenu", Type::Text, ""},
    {"sceneDelayTime", Type::Text, "0"},
    {"score", Type::Number, nullptr},
    {"secondsLeft", Type::Integer, "20"},
    {"showAltWinBox", Type::Text, nullptr},
    {"showHelp", Type::Text, nullptr},
    {"showNext", Type::Text, nullptr},
    {"simpleTextOverlays", Type::Text, "false"},
    {"skipSceneOnCompleteActionEvents", Type::Text, nullptr},
    {"skipTextResize", Type::Text, "false"},
    {"skipTranslations", Type::Text, "false"},
    {"smallHint", Type::Text, nullptr},
    {"smallHintsUsed", Type::Number, nullptr},
    {"soundsOn", Type::Text, nullptr},
    {"swfLoadingPercent", Type::Number, "1"},
    {"text1", Type::Text, nullptr},
    {"text2", Type::Text, nullptr},
    {"text3", Type::Text, nullptr},
    {"text4", Type::Text, nullptr},
    {"text5", Type::Text, nullptr},
    {"timeAllowed", Type::Integer, "120"},
    {"timeLeft", Type::Number, nullptr},
    {"toggleNext", Type::Text, nullptr},
    {"totalScenes", Type::Number, nullptr},
    {"transitionToUse", Type::Text, "crossFase"},
    {"useCustomTransition", Type::Boolean, "false"},
    {"useCustomTransitionTime", Type::Boolean, "false"},
});

// Brings a value to the declared type, so a reader of a declared variable can rely on its kind
// whoever wrote it: a stored text "7" written to highestSceneReached becomes the number 7.
GameValue convert(Type type, const GameValue& value) {
    switch (type) {
    case Type::Text:
        // Absent and no value both become no value and are not turned into text, so a declared
        // text never reads back as absent; absence stays the mark of a name that does not exist.
        if (value.isAbsent() || value.isNoValue()) return GameValue::none();
        return GameValue(value.toText());
    case Type::Number: return GameValue(value.toNumber());
    case Type::Integer: return GameValue(value.toInt32());
    // Follows the truth of the value, not its wording: a text "false" counts as true here, so a
    // Boolean variable has to be set from a real bool.
    case Type::Boolean: return GameValue(value.toBoolean());
    }
    return value;
}

// Start texts of numbers go through the same conversions as later writes, so "120" for timeAllowed
// starts as the integer 120.
GameValue startValue(const Declared& d) {
    const bool given = d.start != nullptr;
    switch (d.type) {
    case Type::Text: return given ? GameValue(d.start) : GameValue::none();
    case Type::Number: return given ? GameValue(d.start).toNumber() : std::numeric_limits<double>::quiet_NaN();
    case Type::Integer: return given ? GameValue(d.start).toInt32() : 0;
    // Written as the literals "true" and "false" (a text's Boolean value would make both true).
    case Type::Boolean: return given && std::string_view(d.start) == "true";
    }
    return {};
}

// Together with equal_to<> this lets the index be searched by string_view without building a
// string for each lookup. It relies on the standard's guarantee that a string and a string_view of
// the same characters hash alike.
struct TransparentHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The values of declared variables sit at the same positions as their entries in DECLARED, and
// declaredIndex maps a name to that position. A name lives either there or in added, not in both,
// because set looks in the index first.
struct Store {
    std::unordered_map<std::string, size_t, TransparentHash, std::equal_to<>> declaredIndex;
    std::array<GameValue, DECLARED.size()> declared;
    std::map<std::string, GameValue, std::less<>> added;
    // The saved-progress record as loading opened it; saving writes this same record.
    std::shared_ptr<runtime::storage::LocalRecord> myShared;

    // The index is built once and outlives restart, since the table it mirrors is constant.
    Store() {
        for (size_t i = 0; i < DECLARED.size(); ++i) declaredIndex.emplace(std::string(DECLARED[i].name), i);
        restart();
    }
    // Also lets go of the record, so the next load or save opens one under the name the game has
    // then.
    void restart() {
        for (size_t i = 0; i < DECLARED.size(); ++i) declared[i] = startValue(DECLARED[i]);
        added.clear();
        myShared.reset();
    }
    const size_t* find(std::string_view name) const {
        auto it = declaredIndex.find(name);
        return it == declaredIndex.end() ? nullptr : &it->second;
    }
};

// Built on first use, so variables can be read and written before init has run.
Store& store() {
    static Store s;
    return s;
}

// Needs two entries in args, the name and the new text. The text reaches a declared variable
// through its type's conversion; an undeclared name is created holding the text itself.
void setVar(const std::vector<std::string>& args) { GameState::set(args[0], GameValue(args[1])); }

void toggleVar(const std::vector<std::string>& args) {
    const GameValue current = GameState::get(args[0]);
    // Both forms are compared because a flag may be a text variable, such as musicOn holding
    // "true", or a real Boolean. Whatever matches neither, a name not yet set included, toggles to
    // true.
    const bool isTrue = current.looseEquals(GameValue("true")) || current.looseEquals(GameValue(true));
    GameState::set(args[0], GameValue(!isTrue));
}

// Saved progress: the scores of scenes 0 to 99 are loaded.
constexpr int LOADED_SCENE_SCORES = 100;

std::string sceneScoreKey(int n) { return "scene" + std::to_string(n) + "score"; }

// The name up to its first space follows the prefix: "Lost City" gives "saveStateLost". Without a
// space find returns npos and substr keeps the whole name. Changing this rule would leave existing
// saves under a name that is no longer opened.
std::string recordName() {
    const std::string name = GameState::getText("gameName");
    return "saveState" + name.substr(0, name.find(' '));
}

// A stored value as a game value; the declared type of the variable it is written to does the
// rest of the conversion. Arrays and objects, which the game never writes, arrive as their JSON text.
GameValue fromStored(const nlohmann::json& v) {
    if (v.is_string()) return GameValue(v.get<std::string>());
    if (v.is_boolean()) return GameValue(v.get<bool>());
    if (v.is_number()) return GameValue(v.get<double>());
    if (v.is_null()) return GameValue::none();
    return GameValue(v.dump());
}

// The counterpart of fromStored. Values without content become null, which loading reads as no
// value, so the variable then keeps its start value, or 0 for a scene score.
nlohmann::json toStored(const GameValue& v) {
    switch (v.kind()) {
    case GameValue::Kind::Boolean: return v.toBoolean();
    case GameValue::Kind::Number: return v.toNumber(); // NaN is stored as null, the infinities as +-1e999
    case GameValue::Kind::Text: return v.toText();
    default: return nullptr;
    }
}

// Covers both a key missing from the record and a key stored as null.
bool holdsValue(const GameValue& v) { return !v.isAbsent() && !v.isNoValue(); }

// How many scene scores a save writes: `totalScenes` when it is a whole number from 0 on, at
// most the scores loading reads; anything else counts as no value, so none.
int savedSceneCount() {
    const double total = GameState::getNumber("totalScenes");
    // Written as a negated comparison so that NaN, the start value of totalScenes, is caught along
    // with negative numbers. 12.5 gives 0 as well, while 25 gives 25 and 150 goes on to be cut to
    // 100.
    if (!(total >= 0) || std::isinf(total) || total != std::floor(total)) return 0;
    if (total > LOADED_SCENE_SCORES) {
        runtime::core::Log::write("GameState.saveProgress: totalScenes is " + GameState::getText("totalScenes") +
                                  ", only the " + std::to_string(LOADED_SCENE_SCORES) +
                                  " scores that loading reads are saved");
        return LOADED_SCENE_SCORES;
    }
    // The value is whole and between 0 and 100 by now, so the cast loses nothing.
    return int(total);
}

// The record's value for `key`, absent when the record has no such key.
GameValue storedValue(const runtime::storage::LocalRecord& record, std::string_view key) {
    const nlohmann::json* v = record.find(key);
    return v ? fromStored(*v) : GameValue::absent();
}

} // namespace

// Returns a copy; changing it does not change the variable. An unknown name gives absent, whereas
// a declared text without a value gives no value.
GameValue GameState::get(std::string_view name) {
    auto& s = store();
    if (const size_t* index = s.find(name)) return s.declared[*index];
    auto it = s.added.find(name);
    return it == s.added.end() ? GameValue::absent() : it->second;
}

// Does not fail for an unknown name but creates it, so a misspelt name becomes a new variable
// beside the intended one.
void GameState::set(std::string_view name, const GameValue& value) {
    auto& s = store();
    if (const size_t* index = s.find(name)) {
        s.declared[*index] = convert(DECLARED[*index].type, value);
        return;
    }
    auto it = s.added.find(name);
    if (it == s.added.end())
        s.added.emplace(std::string(name), value);
    else
        it->second = value;
}

// False for names that set has added, even though get finds them.
bool GameState::isDeclared(std::string_view name) { return store().find(name) != nullptr; }

// The two sources share no name, so the sorted list has no duplicates.
std::vector<std::string> GameState::names() {
    std::vector<std::string> all;
    for (const auto& d : DECLARED) all.emplace_back(d.name);
    for (const auto& [name, value] : store().added) all.push_back(name);
    std::sort(all.begin(), all.end());
    return all;
}

void GameState::init() {
    using core::ActionCallback;
    using core::ActionManager;
    ActionManager::registerAction("setVar", ActionCallback::make(2, 2, setVar));
    ActionManager::registerAction("toggleVar", ActionCallback::make(1, 1, toggleVar));

    set("gameRunning", false);
    set("currentScene", 0);
    set("disableSceneTransitions", "false");
    set("disableMenuTransitions", "false");
    set("controlMode", "mouse");
    set("dragTolerance", "20");
    set("musicOn", "true");
    set("soundsOn", "true");
    set("hintsOn", "true");
    set("cheatsOn", "false");
    set("playerName", "playerName");
    set("highScoresStatus", "High Score Status: Waiting");
    set("fullScreenMode", "false");
    set("showAltWinBox", "true");
    set("playCount", 0);
    set("bubbleRevealed", "false");
    set("showNext", "false");
    // These start without a value; afterwards they hold the text "false", not a Boolean.
    for (const char* name : {"text1", "text2", "text3", "text4", "text5"}) set(name, "false");

    set("gameName", core::DataXML::getConfig("gameName").attribute("name").as_string());
    set("matchClick", "true");
    // Has to come after gameName is set, because the record is opened under a name made from it.
    loadPreviousGame();
}

// The numbers reset here start as NaN, and anything added to NaN stays NaN, so this has to run
// before they are counted up. It leaves score, currentScene and the saved progress alone.
void GameState::setDefaults() {
    set("differencesNeededToAdvance", 0);
    set("level", 0);
    set("showNext", "false");
    set("missedClicks", 0);
    set("smallHintsUsed", 0);
    set("mediumHintsUsed", 0);
    set("largeHintsUsed", 0);
    set("hintPower", 1000);
}

void GameState::loadPreviousGame() {
    auto& s = store();
    s.myShared = runtime::storage::LocalRecord::open(recordName());
    const auto& record = *s.myShared;
    // A key the record lacks leaves the variable as it is, so a first run keeps the start values 0
    // and "false".
    for (const char* key : {"highestSceneReached", "hardModeUnlocked"})
        if (GameValue v = storedValue(record, key); holdsValue(v)) set(key, v);
    // Every score from scene0score to scene99score is set even when nothing is stored, so these
    // names exist from here on and read as 0 rather than absent.
    for (int n = 0; n < LOADED_SCENE_SCORES; ++n) {
        GameValue v = storedValue(record, sceneScoreKey(n));
        set(sceneScoreKey(n), holdsValue(v) ? v : GameValue(0));
    }
}

void GameState::saveProgress() {
    // Saving also works without a load before it, for instance after reset.
    auto& s = store();
    // The record loading opened, even when `gameName` changed since.
    if (!s.myShared) s.myShared = runtime::storage::LocalRecord::open(recordName());
    // An own reference keeps the record alive until the final write, even if the event handler
    // resets the state and the store drops its reference.
    const std::shared_ptr<runtime::storage::LocalRecord> record = s.myShared;

    pugi::xml_document doc;
    pugi::xml_node saveGame = doc.append_child("saveGame");
    // Puts one variable into the record and, on request, into the XML under the same name.
    // hardModeUnlocked goes into the record only. With totalScenes at 2 the XML element carries
    // highestSceneReached, scene0score and scene1score.
    auto keep = [&](const std::string& key, bool withAttribute) {
        const GameValue v = get(key);
        // A variable that does not exist (a score beyond the loaded ones) keeps what is stored.
        if (!v.isAbsent()) record->set(key, toStored(v));
        if (withAttribute) saveGame.append_attribute(key.c_str()) = v.toText().c_str();
    };
    keep("highestSceneReached", true);
    keep("hardModeUnlocked", false);
    for (int n = 0, scenes = savedSceneCount(); n < scenes; ++n) keep(sceneScoreKey(n), true);

    // The XML is turned into text without indentation or line breaks before the event is raised.
    std::ostringstream text;
    saveGame.print(text, "", pugi::format_raw);
    // The record is written even when an external interface's handler of the event fails.
    struct FlushOnExit {
        runtime::storage::LocalRecord& record;
        ~FlushOnExit() {
            // A destructor that lets an exception out ends the program, and this one may run while
            // a handler's exception is already unwinding, so a failed write is logged here
            // instead.
            try {
                record.flush(); // reports its own failures
            } catch (const std::exception& e) {
                runtime::core::Log::write(std::string("GameState.saveProgress: the record was not written: ") +
                                          e.what());
            }
        }
    } flushOnExit{*record};
    // Runs while flushOnExit is alive, so the record reaches storage after the handler returns or
    // throws. An exception from the handler still goes on to the caller of saveProgress.
    if (ExternalAPIManager* api = ExternalAPIManager::REFERENCE) api->doAction("saveGame", text.str());
}

// Returns declared variables to their table values, not to those init sets: currentScene is NaN
// again until init runs. The registered actions are not touched.
void GameState::reset() { store().restart(); }

} // namespace engine
