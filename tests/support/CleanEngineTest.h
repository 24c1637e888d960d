#pragma once
// Base of the engine tests: every test starts and ends with the module and the runtime as a
// freshly loaded module has them (engine::resetForTests).
#include "engine/GameState.h"
#include "engine/ResetForTests.h"
#include "engine/core/ActionManager.h"
#include "engine/core/DataXML.h"
#include "runtime/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace engine::test {

class CleanEngineTest : public ::testing::Test {
protected:
    void SetUp() override { resetForTests(); }
    void TearDown() override { resetForTests(); }

    // The text of a file in tests/engine/fixtures.
    static std::string fixture(const std::string& name) {
        const std::string path = std::string(MW_TEST_FIXTURES) + "/" + name;
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("missing test fixture " + path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

} // namespace engine::test
