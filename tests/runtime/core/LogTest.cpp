// The log's receivers: every line reaches the sinks listed when it was written, and a sink that
// removes another (or itself) while a line goes round is obeyed at once.
#include "tests/support/RuntimeFixture.h"

#include <gmock/gmock.h>

using runtime::core::Log;
using ::testing::ElementsAre;

namespace {

using LogTest = runtime::testing::RuntimeFixture;

TEST_F(LogTest, ASinkRemovedByAnEarlierOneHearsNoMoreLines) {
    int second = 0;
    const int first = Log::addSink([&](const std::string& line) {
        seen.push_back("first " + line);
        Log::removeSink(second);
    });
    second = Log::addSink([this](const std::string& line) { seen.push_back("second " + line); });
    Log::addSink([&](const std::string& line) {
        seen.push_back("third " + line);
        Log::removeSink(first);
    });
    Log::write("a");
    Log::write("b");
    EXPECT_THAT(seen, ElementsAre("first a", "third a", "third b"));
    EXPECT_THAT(Log::lines(), ElementsAre("a", "b"));
}

} // namespace
