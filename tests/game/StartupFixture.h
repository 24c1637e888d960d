#pragma once
// Base of the start-up tests: a fresh loop and stage on the manual clock, empty module stores,
// and a configuration document made for each test.
#include "engine/DifferenceGame.h"
#include "engine/DifferenceSceneUserInput.h"
#include "engine/ExternalAPIManager.h"
#include "engine/GameState.h"
#include "engine/ResetForTests.h"
#include "engine/StatsManager.h"
#include "engine/core/ActionManager.h"
#include "engine/core/AssetLibrary.h"
#include "engine/core/DataXML.h"
#include "game/Preloader.h"
#include "gameapi/PLGameAPI.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::test {

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override { engine::resetForTests(); }
    void TearDown() override {
        preloader_.reset();
        engine::resetForTests();
    }

    // A configuration with this game's start-up elements; `config` and `extra` are put in.
    static std::string document(const std::string& config, const std::string& extra = "",
                                const std::string& gameVars = "") {
        return "<difGame><config><gameName name=\"marshwell game\"/>"
               "<gameSize nativeWidth=\"1024\" nativeHeight=\"600\"/>" +
               config + "</config><gameVars>" + gameVars + "</gameVars>" + extra + "</difGame>";
    }
    static std::string apiBased() { return "<skipPreloader autoSkip=\"apiBased\"/>"; }

    runtime::display::Stage& stage() { return runtime::clock::Loop::instance().stage(); }

    // Creates the loading screen for `xml`; `placeOnStage` puts it on the stage.
    Preloader& start(const std::string& xml, bool placeOnStage = true) {
        engine::core::DataXML::setSource(xml);
        preloader_ = std::make_shared<Preloader>();
        if (placeOnStage) stage().addChild(preloader_);
        runtime::clock::Loop::endOfEvent();
        return *preloader_;
    }

    static std::string text(const char* name) { return engine::GameState::getText(name); }

    // The positions of `expected` in the log, in order; fails when one is missing or out of order.
    static ::testing::AssertionResult logHasInOrder(const std::vector<std::string>& expected) {
        auto lines = runtime::core::Log::lines();
        size_t at = 0;
        for (const auto& want : expected) {
            while (at < lines.size() && lines[at] != want) at++;
            if (at == lines.size())
                return ::testing::AssertionFailure() << "log line missing or out of order: \"" << want << "\"";
            at++;
        }
        return ::testing::AssertionSuccess();
    }
    static std::vector<std::string> linesStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& l : runtime::core::Log::lines())
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    static size_t logCount(const std::string& line) {
        size_t n = 0;
        for (auto& l : runtime::core::Log::lines()) n += l == line;
        return n;
    }

    std::shared_ptr<Preloader> preloader_;
};

} // namespace game::test
