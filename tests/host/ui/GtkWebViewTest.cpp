// The more-games page with a real WebKitGTK view on the test display, its pages served by an
// HTTP server on 127.0.0.1: where the view shows, the host's veto of links, a redirect and new
// windows (the server never sees what was vetoed) while the page's own frames load inside, a
// page that cannot load, a load that ends after Close, and the keys the game does not hear.
#include "host/ui/GtkWebView.h"
#include "host/gamewrapper/MoreGamesShim.h"
#include "host/ui/InlineCommand.h"
#include "host/ui/StageWindow.h"

#include "runtime/clock/Loop.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "tests/host/ui/Screen.h"
#include "tests/host/ui/TestDisplay.h"
#include "tests/support/RunCommand.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <gdk/gdkx.h>

#include <arpa/inet.h>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace host::ui {
namespace {

using gamewrapper::MoreGamesShim;
using gamewrapper::ParsedURL;
using runtime::clock::Loop;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The longest a wait on a page load may take, in milliseconds. The shorter waits below whose
// condition is never true are plain pauses, used before checking that something did not happen.
constexpr int LOAD_MS = 15000;

// The link is pinned to the top left corner at 300 by 60, so a pointer click at 150,30 inside the
// view lands on its centre. The other two links are clicked by script through their ids, so their
// size does not matter.
const char* PAGE = R"(<!DOCTYPE html><html><body style="margin:0">
<a id="link" href="/elsewhere.html" style="position:absolute;left:0;top:0;width:300px;height:60px;display:block">a link</a>
<a id="blank" href="/new.html" target="_blank" style="position:absolute;left:0;top:80px">a new window</a>
<a id="away" href="/redirect" style="position:absolute;left:0;top:120px">a redirect</a>
<iframe id="frame" src="/frame.html" style="position:absolute;left:0;top:200px" width="300" height="100"></iframe>
</body></html>)";
// The frame moves itself on: a navigation of the page's frame, which loads inside it.
const char* FRAME =
    "<html><body>frame<script>setTimeout(function(){ location.href = '/frame2.html'; }, 50);</script></body></html>";

// The pages on a real server: each request's path is recorded; /slow.html waits for release().
class PageServer {
public:
    PageServer() {
        // One request for each connection, so no idle connection is kept open when the server has
        // to stop.
        server_.set_keep_alive_max_count(1);
        // One handler answers every path and runs on the server's threads. The path is recorded
        // before the answer is made, so saw() being true means that the request arrived, not that
        // the page was delivered.
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::unique_lock lock(mutex_);
                paths_.push_back(req.path);
                changed_.notify_all();
                // The wait gives up the mutex, so other requests and saw() go on while this one is
                // held. Each recorded path wakes it too, and the check of released_ sends it back
                // to sleep.
                if (req.path == "/slow.html") changed_.wait(lock, [this] { return released_; });
            }
            if (req.path == "/moved") {
                // The target is a path that is served and recorded as well, so a redirect that was
                // followed would show in saw("/page.html").
                res.set_redirect("/page.html");
                return;
            }
            // The links' targets would be answered with the page like any other path, so a veto is
            // told by the path missing from the record, not by an error.
            res.set_content(req.path == "/frame.html" ? FRAME : PAGE, "text/html");
        });
        // The port is picked and bound before the thread starts, so url() is right as soon as the
        // constructor returns. The loop below holds the constructor until the server runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~PageServer() {
        // This comes before stop and join: a handler still held for /slow.html would never return,
        // and the join would wait for it without end.
        release();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string hostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }
    bool saw(const std::string& path) const {
        std::lock_guard lock(mutex_);
        return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
    }
    void release() {
        // The flag is set under the mutex, so a handler cannot miss it between its check and its
        // sleep. It is never cleared: a later request for /slow.html is answered at once.
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> paths_;
    bool released_ = false;
};

// Keeps the handed-on URLs in order instead of opening them, so a test can check their number,
// their order and their two parts.
struct RecordingHandler : gamewrapper::URLHandler {
    std::vector<ParsedURL> handled;
    void handleURL(const ParsedURL& url) override { handled.push_back(url); }
};

class GtkWebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = test::TestDisplay::get(); }
    void SetUp() override {
        // A skip leaves SetUp here, but TearDown still runs, so the members it uses may be null
        // there.
        if (!server_) GTEST_SKIP() << "Xvfb is not installed";
        // The loop is shared by the whole process, so each test starts it anew. Stage and window
        // have the same size, which makes one stage unit one pixel until a test resizes the
        // window.
        Loop::reset(false, 1024, 600);
        window_ = std::make_unique<StageWindow>("Web view test", 1024, 600);
        window_->show();
        ASSERT_TRUE(test::waitFor([&] { return gtk_widget_get_mapped(GTK_WIDGET(window_->window())); }));
        handler_ = std::make_shared<RecordingHandler>();
        // Counts the key presses that reach the stage, which is where the game would hear them.
        Loop::instance().stage().addEventListener(runtime::events::KeyboardEvent::KEY_DOWN,
                                                  [this](runtime::events::Event&) { keysHeard_++; });
    }
    void TearDown() override {
        // A test that closed the page itself has left the shim without a parent, and it must not
        // be removed twice.
        if (shim_ && shim_->parent()) close();
        // The shim goes before the window, because the view it was given was built on a reference
        // to that window.
        shim_.reset();
        Loop::endOfEvent();
        test::pump();
        window_.reset();
        if (server_) Loop::reset();
        test::pump();
    }
    // The page for `url` on the stage, as the controller shows it.
    void show(const std::string& url) {
        auto close = std::make_shared<InlineCommand>("Close", [] {});
        auto view = std::make_unique<GtkWebView>(*window_);
        // The pointer is taken before the view is moved into the shim. From then on it is only
        // borrowed, and close() clears it.
        view_ = view.get();
        shim_ = std::make_shared<MoreGamesShim>(runtime::geom::Rect{0, 0, 1024, 600}, close, handler_, url,
                                                std::move(view));
        Loop::instance().stage().addChild(shim_);
    }
    void close() {
        Loop::instance().stage().removeChild(shim_.get());
        Loop::endOfEvent();
        view_ = nullptr;
    }
    // Shown, and placed by the window.
    bool waitUntilShown() {
        // GTK gives a widget that has not been laid out a width of 1, so a larger width means the
        // window has placed the view.
        return test::waitFor([&] { return view_ && view_->shown() && allocation().width > 1; }, LOAD_MS);
    }
    std::string status() const { return shim_->txtStatus()->text(); }
    void clickInPage(const char* id) {
        std::string script = std::string("document.getElementById('") + id + "').click()";
        // The script runs later, in the page, and no callback is passed, so callers wait for the
        // click's effect.
        webkit_web_view_evaluate_javascript(view_->webKitView(), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                            nullptr);
    }
    // Where the view is in the window's drawing area (an overlay child has a window of its own).
    GtkAllocation allocation() const {
        GtkAllocation a;
        gtk_widget_get_allocation(GTK_WIDGET(view_->webKitView()), &a);
        // A view not laid out yet keeps GTK's own values. Callers look at the width before they
        // trust the position.
        if (a.width > 1)
            gtk_widget_translate_coordinates(GTK_WIDGET(view_->webKitView()), window_->drawingArea(), 0, 0, &a.x, &a.y);
        return a;
    }
    static std::string str(int v) { return std::to_string(v); }

    static inline test::XvfbServer* server_ = nullptr;
    // Each test has its own server, so its record of paths starts empty. Declared before the
    // window and the shim, it is destroyed after them.
    PageServer pages_;
    std::unique_ptr<StageWindow> window_;
    std::shared_ptr<RecordingHandler> handler_;
    std::shared_ptr<MoreGamesShim> shim_;
    GtkWebView* view_ = nullptr;
    int keysHeard_ = 0;
};

TEST_F(GtkWebViewTest, PageShowsOnceLoadedOverItsAreaAndFollowsTheWindowsPlacement) {
    show(pages_.url("/page.html"));
    // No events have run since show(), so this is the text from before any answer of the server.
    EXPECT_EQ(status(), "Loading...");
    ASSERT_TRUE(waitUntilShown()) << status();
    const auto& area = shim_->webViewArea();
    GtkAllocation a = allocation();
    EXPECT_EQ(a.x, int(std::round(area.x)));
    EXPECT_EQ(a.y, int(std::round(area.y)));
    EXPECT_NEAR(a.width, area.width, 1);
    EXPECT_NEAR(a.height, area.height, 1);

    // Half the window: half the stage, and the view with it.
    gtk_window_resize(window_->window(), 512, 300);
    // Half the stage is 512 wide, so the halved view is sure to be under 600.
    ASSERT_TRUE(test::waitFor([&] { return allocation().width > 1 && allocation().width < 600; }))
        << "the view did not follow";
    a = allocation();
    EXPECT_NEAR(a.x, area.x / 2, 1);
    EXPECT_NEAR(a.y, area.y / 2, 1);
    EXPECT_NEAR(a.width, area.width / 2, 1);
    EXPECT_NEAR(a.height, area.height / 2, 1);
    // The zoom follows the stage's scale, 512 / 1024 = 0.5, so the page's content shrinks with its
    // area.
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(view_->webKitView()), 0.5);
}

TEST_F(GtkWebViewTest, LinksRedirectsAndNewWindowsAreVetoedAndHandedOnWhileTheFramesLoadInside) {
    show(pages_.url("/page.html"));
    ASSERT_TRUE(waitUntilShown()) << status();
    // The page's frame has loaded, and moved itself on, inside the page.
    ASSERT_TRUE(test::waitFor([&] { return pages_.saw("/frame2.html"); }, LOAD_MS));
    EXPECT_THAT(handler_->handled, IsEmpty());
    // Counted before the clicks, to be compared once the link to a new window has been followed.
    guint windows = g_list_length(gtk_window_list_toplevels());

    // The player's click on a link.
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(window_->drawingArea()), &ox, &oy);
    GtkAllocation a = allocation();
    // xdotool takes screen positions, so the drawing area's origin, the view's place in it and the
    // point in the page are added: with the origin at 0,0 and the view at 40,50 the pointer goes
    // to 190,80.
    ASSERT_EQ(test::runCommand({"xdotool", "mousemove", str(ox + a.x + 150), str(oy + a.y + 30), "click", "1"}), 0);
    // Each click is waited for before the next one, so the order of the handled URLs is certain.
    ASSERT_TRUE(test::waitFor([&] { return handler_->handled.size() == 1; }, LOAD_MS)) << "the link was not handed on";
    clickInPage("blank");
    ASSERT_TRUE(test::waitFor([&] { return handler_->handled.size() == 2; }, LOAD_MS))
        << "the new window was not handed on";
    clickInPage("away");
    ASSERT_TRUE(test::waitFor([&] { return handler_->handled.size() == 3; }, LOAD_MS));
    EXPECT_THAT(handler_->handled, ElementsAre(ParsedURL{"http", pages_.hostAndPort() + "/elsewhere.html"},
                                               ParsedURL{"http", pages_.hostAndPort() + "/new.html"},
                                               ParsedURL{"http", pages_.hostAndPort() + "/redirect"}));
    // Gives a request that slipped past the veto time to reach the server, or the checks below
    // would pass too early.
    test::waitFor([] { return false; }, 300);
    for (const char* vetoed : {"/elsewhere.html", "/new.html", "/redirect"})
        EXPECT_FALSE(pages_.saw(vetoed)) << vetoed << " was asked for: the veto came too late";
    EXPECT_EQ(view_->location(), pages_.url("/page.html")) << "the page stays where it was";
    EXPECT_EQ(g_list_length(gtk_window_list_toplevels()), windows) << "a new window opened";
    // A vetoed link is not a failed load: the offline text must not replace this one.
    EXPECT_EQ(status(), "Loading...");
}

TEST_F(GtkWebViewTest, RedirectOfTheFirstLoadIsVetoedHandedOnAndThePageSaysItCannotLoad) {
    // Here the first request does reach the server, and the veto falls on the address its answer
    // points to.
    show(pages_.url("/moved"));
    ASSERT_TRUE(test::waitFor([&] { return !handler_->handled.empty(); }, LOAD_MS));
    EXPECT_THAT(handler_->handled, ElementsAre(ParsedURL{"http", pages_.hostAndPort() + "/page.html"}));
    EXPECT_EQ(status(), MoreGamesShim::OFFLINE_TEXT);
    test::waitFor([] { return false; }, 500);
    EXPECT_FALSE(view_->shown());
    EXPECT_FALSE(pages_.saw("/page.html"));
}

TEST_F(GtkWebViewTest, UnreachablePageSaysSoAndStaysHidden) {
    // A port nobody listens on (a closed high one: WebKit blocks some low ports by itself).
    int port = 0;
    {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        // Port 0 lets the system pick a free port, which getsockname then reads back. The socket
        // never listens and is closed before the load, so a connection to it is refused.
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), n), 0);
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        ::close(s);
    }
    show("http://127.0.0.1:" + std::to_string(port) + "/index.html");
    ASSERT_TRUE(test::waitFor([&] { return status() == MoreGamesShim::OFFLINE_TEXT; }, LOAD_MS)) << status();
    test::waitFor([] { return false; }, 300);
    EXPECT_FALSE(view_->shown());
    EXPECT_THAT(handler_->handled, IsEmpty());
}

TEST_F(GtkWebViewTest, LoadEndingAfterCloseShowsNothingAndTheGameHasItsFocusAndKeysBack) {
    show(pages_.url("/slow.html"));
    // The server now holds the request unanswered, so the load is still under way for all that
    // follows up to the release.
    ASSERT_TRUE(test::waitFor([&] { return pages_.saw("/slow.html"); }, LOAD_MS));
    unsigned long win = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window_->window())));
    ASSERT_EQ(test::runCommand({"xdotool", "windowfocus", str(int(win))}), 0);
    // The key goes to the window with the focus. Without this wait it could be lost, and a count
    // of 0 would prove nothing.
    ASSERT_TRUE(test::waitFor([&] { return gtk_window_is_active(window_->window()); }));
    ASSERT_EQ(test::runCommand({"xdotool", "key", "n"}), 0);
    test::waitFor([] { return false; }, 300);
    EXPECT_EQ(keysHeard_, 0) << "the game heard a key while the page was shown";

    close();
    // Released only after the close, so the answer comes when the page is already gone from the
    // stage.
    pages_.release();
    test::waitFor([] { return false; }, 1500);
    // Only the stage's drawing area is left in the window.
    GList* children = gtk_container_get_children(GTK_CONTAINER(window_->overlay()));
    EXPECT_EQ(g_list_length(children), 1u);
    // Frees the list alone; the widgets in it still belong to the overlay.
    g_list_free(children);
    EXPECT_TRUE(gtk_widget_is_focus(window_->drawingArea()));
    ASSERT_EQ(test::runCommand({"xdotool", "key", "n"}), 0);
    // Exactly 1 also shows that the first key was not delivered late.
    EXPECT_TRUE(test::waitFor([&] { return keysHeard_ == 1; })) << "the keys did not come back to the game";
}

} // namespace
} // namespace host::ui
