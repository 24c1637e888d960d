// The more-games page on the manual clock with the web view double driven by hand: the panel's
// parts and where they go, the page shown once loaded and never after a failure, the host's
// decision on each navigation, what Close leaves behind, and the keys the game does not hear.
#include "tests/support/HostFixture.h"

#include "host/gamewrapper/MoreGamesShim.h"
#include "host/ui/InlineCommand.h"
#include "host/ui/WebViewDouble.h"
#include "runtime/core/Log.h"
#include "runtime/events/KeyboardEvent.h"

#include <gmock/gmock.h>

namespace host::gamewrapper::test {
namespace {

using runtime::events::Event;
using runtime::events::KeyboardEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The shim is built with this address, and the tests compare it exactly with what the view loaded
// and what the log names. Other spellings of it appear only in the navigation cases.
constexpr const char* PAGE = "https://www.pellory-games.example/selector/nook/index.html";

// The double, telling when it is released.
struct WatchedView : ui::WebViewDouble {
    // The flag is written from the destructor, so it has to outlive the view.
    explicit WatchedView(bool* released) : WebViewDouble(false), released_(released) {}
    ~WatchedView() override { *released_ = true; }
    bool* released_;
};

// Owns the panel under test and keeps a bare pointer to the view inside it, so that a test can
// play the browser's part by finishing, failing or navigating by hand.
class MoreGamesShimTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        handler = std::make_shared<RecordingURLHandler>();
        auto view = std::make_unique<WatchedView>(&released);
        // Taken before the move below, which leaves the unique_ptr empty. From then on the shim
        // owns the view and this pointer only observes it.
        web = view.get();
        // The command only counts. Pressing Close does not take the panel off the stage here;
        // close() does that separately.
        auto close = std::make_shared<ui::InlineCommand>("Close", [this] { closes++; });
        shim = std::make_shared<MoreGamesShim>(runtime::geom::Rect{0, 0, 1024, 600}, close, handler, PAGE,
                                               std::move(view));
    }
    void TearDown() override {
        // Dropped before the base fixture is torn down, so the panel's reference goes first.
        shim.reset();
        HostFixture::TearDown();
    }
    // Being added to the stage is what starts the page load and the time-out.
    void show() { stage().addChild(shim); }
    // The view is released once the current event ends, so the pointer is cleared here. A test
    // that still needs the view must copy the pointer beforehand.
    void close() {
        stage().removeChild(shim.get());
        web = nullptr;
    }
    // Press and release at one point make a click. Ending the event afterwards runs the work that
    // was put off until then.
    void click(double x, double y) {
        stage().mouseDown(x, y);
        stage().mouseUp(x, y);
        runtime::clock::Loop::endOfEvent();
    }
    std::string status() const { return shim->txtStatus()->text(); }

    std::shared_ptr<RecordingURLHandler> handler;
    std::shared_ptr<MoreGamesShim> shim;
    WatchedView* web = nullptr;
    bool released = false;
    int closes = 0;
};

TEST_F(MoreGamesShimTest, PanelCoversTheGameWithTheCloseButtonBottomRightAndTheViewAreaAboveIt) {
    auto game = std::make_shared<runtime::display::Sprite>();
    game->graphics().beginFill(0xFF0000);
    game->graphics().drawRect(0, 0, 1024, 600);
    stage().addChild(game);
    show();
    // The red sprite underneath fills the same 1024 by 600, so it would be the hit target if the
    // panel let clicks through.
    EXPECT_EQ(stage().hitTarget(500, 300).get(), shim.get()) << "the panel takes the game's clicks";
    EXPECT_EQ(stage().hitTarget(1, 599).get(), shim.get());
    stage().render();
    cairo_surface_flush(stage().surface());
    // Cairo pixels are 32-bit words with colour in the low 24 bits, hence the mask. The index is
    // row 300, column 20, in rows of 1024 pixels; the sprite's red here would mean the panel
    // painted nothing.
    auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(stage().surface()));
    EXPECT_EQ(px[300 * 1024 + 20] & 0xFFFFFF, MoreGamesShim::BACKGROUND);

    const auto& b = *shim->closeButton();
    // The layout is measured in button heights. With a height of 40 the button's top is at 600 -
    // 40 - 8 - 10 = 542, and the view area is 984 by 512 at (20, 20), ending at 532. The gap is
    // half a height less 10, so the view clears the button only while the height is above 20.
    const double bh = b.height();
    EXPECT_DOUBLE_EQ(b.x(), 1024 - b.width() - bh * 0.2);
    EXPECT_DOUBLE_EQ(b.y(), 600 - bh - bh * 0.2 - 10);
    EXPECT_EQ(shim->webViewArea(), (runtime::geom::Rect{bh / 2, bh / 2, 1024 - bh, 600 - bh * 2 - bh * 0.2}));
    EXPECT_LT(shim->webViewArea().bottom(), b.y()) << "the view leaves the close button uncovered";

    const auto& t = *shim->txtStatus();
    EXPECT_EQ(t.text(), MoreGamesShim::LOADING_TEXT);
    EXPECT_EQ(t.textFormat().font, "Arial");
    EXPECT_EQ(t.textFormat().size, 14);
    EXPECT_TRUE(t.textFormat().bold);
    EXPECT_EQ(t.textFormat().color, 0x000000u);
    EXPECT_DOUBLE_EQ(t.x(), shim->webViewArea().x);
    EXPECT_DOUBLE_EQ(t.width(), shim->webViewArea().width);
    // Centred on the middle of the view area, with half a pixel allowed for rounding.
    EXPECT_NEAR(t.y() + t.height() / 2, shim->webViewArea().y + shim->webViewArea().height / 2, 0.5);

    click(b.x() + b.width() / 2, b.y() + bh / 2);
    EXPECT_EQ(closes, 1);
    // The second "://" sits in the query, where a careless split could cut. This compares the two
    // parsers with each other and does not pin the result itself.
    EXPECT_EQ(MoreGamesShim::parseURL("nookdetails://2940000000001?a=b://c"),
              GameWrapper::parseURL("nookdetails://2940000000001?a=b://c"));
}

TEST_F(MoreGamesShimTest, PageLoadsOnceOnTheDisplayAndShowsOverItsAreaOnlyWhenLoaded) {
    EXPECT_THAT(web->loads(), IsEmpty()) << "nothing loads before the panel is on the display";
    show();
    // Exactly one load is expected; a repeated request would add a second element.
    EXPECT_THAT(web->loads(), ElementsAre(PAGE));
    EXPECT_EQ(status(), "Loading...");
    EXPECT_FALSE(web->shown());
    web->finishLoad();
    EXPECT_TRUE(web->shown());
    const auto &v = web->viewPort(), &a = shim->webViewArea();
    for (auto [got, want] : {std::pair{v.x, a.x}, {v.y, a.y}, {v.width, a.width}, {v.height, a.height}})
        EXPECT_NEAR(got, want, 1e-9);
    EXPECT_EQ(web->location(), PAGE);
}

TEST_F(MoreGamesShimTest, PageThatCannotLoadSaysSoAndNeverShowsEvenWhenItsLoadEndsLater) {
    show();
    web->failLoad("unknown host");
    EXPECT_EQ(status(), "Please check your internet connection.");
    EXPECT_TRUE(runtime::core::Log::contains(std::string("MoreGamesShim: the page cannot be shown (") + PAGE +
                                             "): unknown host"));
    // A load can still report its end after failing. The failure has to win, or an error page
    // would cover the message.
    web->finishLoad();
    EXPECT_FALSE(web->shown());
    const auto& b = *shim->closeButton();
    click(b.x() + b.width() / 2, b.y() + b.height() / 2);
    EXPECT_EQ(closes, 1) << "Close still works";
}

TEST_F(MoreGamesShimTest, PageWithoutAnAnswerSaysItCannotLoadAfterTheTimeOutAndNeverShows) {
    show();
    // Stops one millisecond short, so the next step proves that the time-out falls exactly on its
    // limit.
    loop().advance(MoreGamesShim::LOAD_TIMEOUT_MS - 1);
    EXPECT_EQ(status(), "Loading...");
    loop().advance(1);
    EXPECT_EQ(status(), "Please check your internet connection.");
    // Both late outcomes are tried in turn: the failure must not be logged again and the finish
    // must not show the view.
    web->failLoad("refused at last");
    web->finishLoad();
    EXPECT_FALSE(web->shown()) << "a load that ends after the time-out shows nothing";
    // The time-out is the one failure logged.
    std::vector<std::string> failures;
    // rfind with position 0 matches only at the start of the line, so this picks the lines that
    // begin with the shim's name.
    for (const auto& line : runtime::core::Log::lines())
        if (line.rfind("MoreGamesShim:", 0) == 0) failures.push_back(line);
    EXPECT_THAT(failures, ::testing::ElementsAre(std::string("MoreGamesShim: the page cannot be shown (") + PAGE +
                                                 "): no answer within the time-out"));
}

TEST_F(MoreGamesShimTest, PageLoadedInTimeStaysShownAfterTheTimeOut) {
    show();
    web->finishLoad();
    // Goes well past the limit: a finished load must have disarmed the time-out.
    loop().advance(MoreGamesShim::LOAD_TIMEOUT_MS + 1000);
    EXPECT_TRUE(web->shown());
    EXPECT_NE(status(), "Please check your internet connection.");
}

struct Navigation {
    const char* name;
    const char* location;
    // The first two are passed to the view with the navigation; afterLoad says whether the page
    // had finished loading before it.
    bool redirect, newWindow, afterLoad;
    // The answer the view gets: true lets it go there itself, false keeps it where it is.
    bool allowed;
    // What the URL handler receives, split into scheme and the rest; nullopt means that it must
    // receive nothing.
    std::optional<ParsedURL> handed;
    const char* status;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const Navigation& c, std::ostream* os) { *os << c.name; }

class NavigationTest : public MoreGamesShimTest, public ::testing::WithParamInterface<Navigation> {};

TEST_P(NavigationTest, TheHostDecidesEveryNavigationAwayFromThePage) {
    const Navigation& n = GetParam();
    show();
    if (n.afterLoad) web->finishLoad();
    EXPECT_EQ(web->navigate(n.location, n.redirect, n.newWindow), n.allowed);
    if (n.handed)
        EXPECT_THAT(handler->handled, ElementsAre(*n.handed));
    else
        EXPECT_THAT(handler->handled, IsEmpty());
    EXPECT_EQ(status(), n.status);
    // A page whose first load was redirected away never shows.
    web->finishLoad();
    // The offline text doubles as the mark of a failed first load. Building a std::string compares
    // the characters, not the pointers.
    EXPECT_EQ(web->shown(), std::string(n.status) != MoreGamesShim::OFFLINE_TEXT);
}

// The two redirect cases share one address and differ only in afterLoad: before the load ends the
// redirect counts as a failure, later it is just handed over. The page in a new window is refused
// yet handed to nobody, while its other spelling (case, port 443, fragment) is allowed as the same
// page.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigationTest,
    ::testing::Values(Navigation{"ThePageItselfSpeltOtherwise",
                                 "HTTPS://www.Pellory-Games.example:443/selector/nook/index.html#games", false, false,
                                 true, true, std::nullopt, "Loading..."},
                      Navigation{"ALink", "https://www.pellory-games.example/games/hidden-harbour", false, false, true,
                                 false, ParsedURL{"https", "www.pellory-games.example/games/hidden-harbour"},
                                 "Loading..."},
                      Navigation{"AStoreLink", "amazon://com.pellory.quietmeadow", false, false, true, false,
                                 ParsedURL{"amazon", "com.pellory.quietmeadow"}, "Loading..."},
                      Navigation{"ANewWindow", "https://www.pellory-games.example/games/", false, true, true, false,
                                 ParsedURL{"https", "www.pellory-games.example/games/"}, "Loading..."},
                      Navigation{"ThePageInANewWindow", PAGE, false, true, true, false, std::nullopt, "Loading..."},
                      Navigation{"ARedirectOfTheFirstLoad", "https://elsewhere.example/landing", true, false, false,
                                 false, ParsedURL{"https", "elsewhere.example/landing"},
                                 "Please check your internet connection."},
                      Navigation{"ARedirectLater", "https://elsewhere.example/landing", true, false, true, false,
                                 ParsedURL{"https", "elsewhere.example/landing"}, "Loading..."}),
    [](const ::testing::TestParamInfo<Navigation>& info) { return std::string(info.param.name); });

TEST_F(MoreGamesShimTest, CloseStopsListeningAtOnceAndReleasesTheViewAfterTheEvent) {
    show();
    // close() clears web, and the view is still needed until the event ends.
    WatchedView* view = web;
    close();
    EXPECT_EQ(shim->webView(), nullptr);
    EXPECT_FALSE(released) << "kept until the event that closed it is over";
    // The page finishing now, or navigating, reaches nobody.
    view->finishLoad();
    EXPECT_FALSE(view->shown());
    // True is the answer with no listener left; while the panel listened, this address would be
    // refused and handed over.
    EXPECT_TRUE(view->navigate("https://www.pellory-games.example/games/"));
    EXPECT_THAT(handler->handled, IsEmpty());
    runtime::clock::Loop::endOfEvent();
    EXPECT_TRUE(released);
    // Back on the display, a disposed panel loads nothing again.
    show();
    EXPECT_EQ(shim->webView(), nullptr);
}

TEST_F(MoreGamesShimTest, WhileShownTheGameHearsNoKeysAndAfterwardsItsFocusComesBack) {
    std::vector<uint32_t> heard;
    stage().addEventListener(KeyboardEvent::KEY_DOWN,
                             [&](Event& e) { heard.push_back(static_cast<KeyboardEvent&>(e).keyCode); });
    auto focused = std::make_shared<runtime::display::Sprite>();
    stage().addChild(focused);
    stage().setFocus(focused);
    stage().keyDown(65);
    show();
    // Sent while the page is still loading, and again after it has loaded, since keys must be
    // withheld in both states.
    stage().keyDown(78);
    stage().keyUp(78);
    web->finishLoad();
    stage().keyDown(78);
    EXPECT_THAT(heard, ElementsAre(65u));
    close();
    // The focus set before the panel opened is restored by its removal, without waiting for the
    // end of the event.
    EXPECT_EQ(stage().focus(), focused.get());
    stage().keyDown(78);
    EXPECT_THAT(heard, ElementsAre(65u, 78u));
}

} // namespace
} // namespace host::gamewrapper::test
