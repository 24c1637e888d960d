// The AMAZON and NOOK programs each start without a window to the game's main menu with their
// shipped settings, and one store link of the game reaches the headless opener, which records
// the address it was given in the trace instead of opening a browser.
#include "tests/endtoend/support/HeadlessHost.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace endtoend {
namespace {

struct StoreBuildCase {
    const char* program;
    const char* storePage; // where the link to the other game leads
};
void PrintTo(const StoreBuildCase& c, std::ostream* os) { *os << c.program; }

class StoreBuildRunTest : public ::testing::TestWithParam<StoreBuildCase> {};

TEST_P(StoreBuildRunTest, StartsToTheMainMenuAndOpensAStoreLink) {
    if (!std::filesystem::exists(std::filesystem::path(MW_OUT_DIR) / GetParam().program))
        GTEST_SKIP() << GetParam().program << " is not built (tools/build.sh makes every store build)";
    HeadlessHost host;
    HeadlessHost::Options options;
    options.program = GetParam().program;
    options.settings = std::filesystem::path(MW_OUT_DIR) / (std::string(GetParam().program) + ".settings.json");
    ASSERT_EQ(host.run("store",
                       HeadlessHost::toMainMenu() +
                           "state menu.json\naction externalAPICall,openAppPurchasePage,com.pellory.hiddenharbour\n"
                           "wait 100\nlog log.txt\nquit\n",
                       options),
              0)
        << host.errors();
    const auto menu = host.state("menu.json");
    EXPECT_EQ(menu["currentMenuName"], "root");
    EXPECT_EQ(menu["gameReady"], "true");
    const std::string log = host.read("log.txt");
    EXPECT_NE(log.find(std::string("open address (headless, not opened): ") + GetParam().storePage), std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(
    StoreBuilds, StoreBuildRunTest,
    ::testing::Values(StoreBuildCase{"host-amazon", "https://www.amazon-store.example/gp/product/B0PELLORY01"},
                      StoreBuildCase{"host-nook", "https://www.nook-store.example/products/2940000000001"}),
    [](const auto& info) { return std::string(info.param.program == std::string("host-amazon") ? "Amazon" : "Nook"); });

} // namespace
} // namespace endtoend
