// The packaged house advertisement, libhousead.so as the host ships it, shown by the ad host:
// a drawn banner for another game, another banner at each "next" (and the first again after
// the last), a click that reaches the build's link handler with the banner's own link, and
// fifty loads and removals that leave the process holding no more than after the first.
#include "host/ads/HouseBanner.h"
#include "host/gamewrapper/InGameAd.h"
#include "tests/host/ProcessHoldings.h"
#include "tests/support/HostFixture.h"

#include "runtime/bitmap/BitmapData.h"

#include <gmock/gmock.h>

#include <set>

namespace host::gamewrapper::test {
namespace {

using ads::HouseBanner;

constexpr int AD_X = 278, AD_Y = 540;

class HouseAdTest : public HostFixture {
protected:
    // The house advertisement, with no remote one to try (no key, so nothing is fetched).
    std::unique_ptr<InGameAd> shownAd() {
        handler = std::make_shared<RecordingURLHandler>();
        AppContext c = contextWith(handler);
        c.inGameAdURL = "https://ads.example/GameAds.so";
        c.localAdURL = std::string("file://") + MW_OUT_DIR + "/libhousead.so";
        auto ad = std::make_unique<InGameAd>(stage(), c, "pellory.marshwell");
        ad->log = catchLog();
        ad->loadAndShowAd(AD_X, AD_Y);
        EXPECT_TRUE(runUntil([&] { return ad->adLoader() && ad->adLoader()->visible(); }, 1000)) << "no house ad shown";
        return ad;
    }
    // The banner's pixels as the stage shows them.
    std::vector<uint32_t> bannerPixels() {
        stage().render();
        runtime::bitmap::BitmapData shot(1024, 600);
        shot.draw(stage());
        std::vector<uint32_t> px;
        for (int y = AD_Y; y < AD_Y + int(HouseBanner::HEIGHT); y++)
            for (int x = AD_X; x < AD_X + int(HouseBanner::WIDTH); x++) px.push_back(shot.getPixel32(x, y));
        return px;
    }
    void click(double x, double y) {
        stage().mouseMove(x, y);
        stage().mouseDown(x, y);
        stage().mouseUp(x, y);
        runtime::clock::Loop::endOfEvent();
    }

    std::shared_ptr<RecordingURLHandler> handler;
};

TEST_F(HouseAdTest, ABannerIsDrawnAndEachNextShowsAnotherUntilTheFirstComesBack) {
    auto ad = shownAd();
    EXPECT_TRUE(hostLogged("0: Ad Loaded successfully."));
    const size_t banners = HouseBanner::designs().size();
    ASSERT_GE(banners, 2u);
    std::vector<std::vector<uint32_t>> seen;
    for (size_t i = 0; i <= banners; i++) {
        seen.push_back(bannerPixels());
        ad->showNextAd();
    }
    // Drawn, not empty: many colours, and the frame's rounded corner shows the stage below.
    std::set<uint32_t> colours(seen[0].begin(), seen[0].end());
    EXPECT_GT(colours.size(), 50u);
    stage().render();
    runtime::bitmap::BitmapData shot(1024, 600);
    shot.draw(stage());
    EXPECT_EQ(seen[0][0], shot.getPixel32(AD_X - 1, AD_Y)) << "the rounded corner covers the stage";
    for (size_t i = 1; i < banners; i++) EXPECT_NE(seen[i], seen[i - 1]) << "banner " << i << " is the one before";
    EXPECT_EQ(seen[banners], seen[0]) << "after the last banner the first is not shown again";
}

TEST_F(HouseAdTest, AClickOnTheBannerOpensItsOwnLinkThroughTheBuildsHandler) {
    auto ad = shownAd();
    click(AD_X + 200, AD_Y + 30);
    ad->showNextAd();
    // The button, too, is the banner's.
    click(AD_X + 410, AD_Y + 30);
    click(AD_X + 200, AD_Y + 70); // below the banner: nothing
    ASSERT_EQ(handler->handled.size(), 2u);
    EXPECT_EQ(handler->handled[0].joined(), HouseBanner::designs()[0].link);
    EXPECT_EQ(handler->handled[1].joined(), HouseBanner::designs()[1].link);
    EXPECT_TRUE(hostLogged(std::string("0: ") + HouseBanner::designs()[1].link));
}

TEST_F(HouseAdTest, FiftyLoadsAndRemovalsLeaveMappingsAndDescriptorsAtTheFirstRunsCount) {
    size_t maps = 0, fds = 0;
    for (int round = 0; round < 50; round++) {
        auto ad = shownAd();
        ASSERT_TRUE(ad->hasApiProxy()) << "round " << round;
        ad->showNextAd();
        click(AD_X + 100, AD_Y + 30);
        ad->shutdownAd();
        ASSERT_EQ(stage().numChildren(), 0u) << "round " << round;
        ad.reset();
        loop().advance(0);
        ASSERT_EQ(runtime::module::ModuleLoader::pendingReleases(), 0u) << "round " << round;
        if (round == 0) {
            maps = ProcessHoldings::fileMappings();
            fds = ProcessHoldings::descriptors();
        } else {
            EXPECT_LE(ProcessHoldings::fileMappings(), maps) << "round " << round;
            EXPECT_LE(ProcessHoldings::descriptors(), fds) << "round " << round;
        }
    }
}

} // namespace
} // namespace host::gamewrapper::test
