// The usage metric of menus: every render reports the name asked for, twice in a row too, and
// also a name that no menu has.
#include "engine/menu/MenuScreenManager.h"
#include "tests/support/ServicesFixture.h"

namespace engine::menu::test {

class MenuMetricTest : public engine::test::ServicesFixture {};

TEST_F(MenuMetricTest, EveryRenderIsReportedUnderMenuScreens) {
    core::DataXML::setSource(R"(<difGame><config><swfTracking enabled="true" gameid="7"/></config>
                                 <menu id="root"/><menu id="credits"/></difGame>)");
    StatsManager stats(root_.get());
    stats.startSession();
    auto m = std::make_shared<MenuScreenManager>();
    for (const char* name : {"root", "root", "nowhere", "credits"}) m->renderMenu(name);
    std::vector<nlohmann::json> metrics;
    for (auto& e : queuedStats())
        if (e.value("type", "") == "metric") metrics.push_back(e);
    EXPECT_EQ(metrics,
              (std::vector<nlohmann::json>{metric("root", "menuScreens"), metric("root", "menuScreens"),
                                           metric("nowhere", "menuScreens"), metric("credits", "menuScreens")}));
    m->cleanUp();
}

} // namespace engine::menu::test
