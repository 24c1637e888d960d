// Code domains: unloading one tells every subsystem's hook, and a test reset keeps the hooks
// the subsystems registered once per process.
#include "tests/support/RuntimeFixture.h"

#include "runtime/ResetForTests.h"
#include "runtime/core/Domain.h"

#include <gmock/gmock.h>

#include <vector>

using runtime::core::Domain;
using runtime::core::DomainId;
using ::testing::ElementsAre;

namespace {

class DomainTest : public runtime::testing::RuntimeFixture {};

TEST_F(DomainTest, HooksAddedAfterAResetKeepTheEarlierOnes) {
    // Hooks live for the process, so they must only write to what outlives the test.
    static std::vector<const char*> heard;
    heard.clear();
    Domain::addUnloadHook([](DomainId) { heard.push_back("before reset"); });
    runtime::resetForTests();
    Domain::addUnloadHook([](DomainId) { heard.push_back("after reset"); });
    Domain::unload(Domain::create("module"));
    EXPECT_THAT(heard, ElementsAre("before reset", "after reset"));
    // The host is never unloaded: no hook hears of it.
    heard.clear();
    Domain::unload(runtime::core::HOST_DOMAIN);
    EXPECT_TRUE(heard.empty());
}

} // namespace
