// The window on a private X server: what it shows, and the pointer, keys, focus and window
// commands it hands to the stage. Input comes from xdotool, pictures from a screenshot.
#include "host/ui/StageWindow.h"

#include "host/ui/GtkTextClipboard.h"

#include "runtime/ResetForTests.h"
#include "runtime/clock/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/text/Clipboard.h"
#include "runtime/text/TextField.h"
#include "tests/host/ui/Screen.h"
#include "tests/host/ui/TestDisplay.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <cairo.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gdk/gdkx.h>
#include <memory>
#include <unistd.h>

namespace host::ui {
namespace {

using runtime::clock::Loop;
using runtime::display::Sprite;
using runtime::display::Stage;
using runtime::events::Event;
using runtime::events::KeyboardEvent;
using runtime::events::MouseEvent;
using test::Pixel;
using test::pump;
using test::runCommand;
using test::screenPixels;
using test::waitFor;

// The red sprite, in stage pixels.
constexpr double SPRITE_X = 100, SPRITE_Y = 100, SPRITE_W = 200, SPRITE_H = 150;

constexpr Pixel RED{255, 0, 0}, WHITE{255, 255, 255}, BLACK{0, 0, 0};

// Shows the Loop's stage in a real window, with one red button sprite whose events, like the
// stage's, are recorded in the fields below. Input from xdotool travels through the X server and
// arrives some time later, so tests wait for a field to change. Made-up events go straight to the
// widget and are handled before the call returns, so their effect is checked at once.
class StageWindowTest : public ::testing::Test {
protected:
    // One server and one GTK for the whole program: GTK opens its display once.
    static void SetUpTestSuite() { server_ = test::TestDisplay::get(); }

    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs, with no window and no
        // server.
        if (!server_) GTEST_SKIP() << "Xvfb is not installed";
        runtime::resetForTests();
        // The stage has the window's own size, so it is placed at scale 1 until a test resizes the
        // window. The pointer to the stage is fetched after the reset, from the Loop that the test
        // will use.
        Loop::reset(false, 1024, 600);
        stage_ = &Loop::instance().stage();
        sprite_ = std::make_shared<Sprite>();
        sprite_->graphics().beginFill(0xFF0000);
        sprite_->graphics().drawRect(0, 0, SPRITE_W, SPRITE_H);
        sprite_->graphics().endFill();
        sprite_->setPosition(SPRITE_X, SPRITE_Y);
        sprite_->setButtonMode(true);
        sprite_->addEventListener(MouseEvent::CLICK, [this](Event&) { clicks_++; });
        sprite_->addEventListener(MouseEvent::MOUSE_DOWN, [this](Event& e) {
            auto& m = static_cast<MouseEvent&>(e);
            // Stage coordinates, not those of the window. The field starts at (-1, -1), so a press
            // that never came cannot pass for a real position.
            downAt_ = {m.stageX, m.stageY};
        });
        stage_->addChild(sprite_);
        stage_->addEventListener(KeyboardEvent::KEY_DOWN, [this](Event& e) {
            auto& k = static_cast<KeyboardEvent&>(e);
            keysDown_.emplace_back(k.keyCode, k.charCode);
        });
        stage_->addEventListener(KeyboardEvent::KEY_UP,
                                 [this](Event& e) { keysUp_.push_back(static_cast<KeyboardEvent&>(e).keyCode); });
        stage_->addEventListener(MouseEvent::MOUSE_LEAVE, [this](Event&) { leaves_++; });
        stage_->addEventListener(Event::ACTIVATE, [this](Event&) { activations_.push_back(true); });
        stage_->addEventListener(Event::DEACTIVATE, [this](Event&) { activations_.push_back(false); });
        stage_->addEventListener(Event::FULLSCREEN, [this](Event&) { fullScreenEvents_++; });

        // Remembers the last frame whose turn rendered something. Turns with an empty render
        // rectangle leave it alone, or waitForStageOnScreen would chase a number that grows with
        // every idle frame.
        Loop::instance().addTurnHook([this] {
            if (!Loop::instance().lastRenderRect().isEmpty()) renderedFrame_ = Loop::instance().frameCount();
        });

        window_ = std::make_unique<StageWindow>("Stage window test", 1024, 600);
        // Connected to run after the ordinary draw handlers, so the counters move once the window
        // has painted. A handler that returns TRUE would stop the signal before it got here, and
        // every wait on a draw would time out.
        g_signal_connect_after(window_->drawingArea(), "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer p) {
                                   auto* self = static_cast<StageWindowTest*>(p);
                                   self->draws_++;
                                   self->drawnFrame_ = Loop::instance().frameCount();
                                   self->drawnHeight_ = gtk_widget_get_allocated_height(self->window_->drawingArea());
                                   return FALSE;
                               }),
                               this);
        window_->show();
        // Drawn means the server has really mapped it: only then can it take the focus.
        ASSERT_TRUE(waitFor([&] { return draws_ > 0; })) << "window not shown";
    }

    void TearDown() override {
        // The window goes first, because its draw callback holds a pointer to this fixture and
        // reads window_. The last pump handles what its destruction left in the queue.
        window_.reset();
        if (server_) runtime::resetForTests();
        pump();
    }

    // Waits until the stage has rendered what it holds and the window has shown it.
    void waitForStageOnScreen() {
        // Something must have been rendered, no damage may be pending, and the window must have
        // drawn at that frame or later. If the last render was in frame 7, a draw seen in frame 6
        // does not count.
        ASSERT_TRUE(waitFor([&] {
            return renderedFrame_ > 0 && !stage_->hasDamage() && drawnFrame_ >= renderedFrame_;
        })) << "the stage was not drawn";
        // The screenshot comes from another X client, so the server must first have carried out
        // the drawing requests of this one.
        gdk_display_sync(gdk_display_get_default());
    }

    // A point of the drawing area in screen coordinates.
    std::pair<int, int> screenPoint(double areaX, double areaY) const {
        // Asked for on each call, since the window's place on the screen is not fixed by the test.
        int ox = 0, oy = 0;
        gdk_window_get_origin(gtk_widget_get_window(window_->drawingArea()), &ox, &oy);
        return {ox + int(areaX), oy + int(areaY)};
    }
    std::pair<int, int> screenPointOfStage(double stageX, double stageY) const {
        // Stage to area, by scale and then offset. With the placement {0, 50, 0.5}, stage (200,
        // 175) becomes area (100, 137.5), and screenPoint cuts the fraction off.
        StagePlacement p = window_->placement();
        return screenPoint(p.x + stageX * p.scale, p.y + stageY * p.scale);
    }

    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        // A fatal assertion only leaves this helper: the failure is recorded, but the calling test
        // goes on. Success means that xdotool has exited, not that GTK has seen the input.
        ASSERT_EQ(runCommand(args), 0) << "xdotool " << args[1] << " failed";
    }

    static std::string str(int v) { return std::to_string(v); }
    void moveTo(std::pair<int, int> p) { xdotool({"mousemove", str(p.first), str(p.second)}); }

    bool handCursorShown() const {
        // Any cursor set on the area counts as the hand; null means that the area has none of its
        // own.
        return gdk_window_get_cursor(gtk_widget_get_window(window_->drawingArea())) != nullptr;
    }

    // Sends a made-up event through the widget, for what Xvfb cannot produce (touches, a
    // window manager's state changes, its close button).
    static void sendEvent(GtkWidget* w, GdkEvent* e) {
        // gdk_event_free drops a reference to the event's window, so the event needs one of its
        // own. Without it the widget would lose a reference with each event sent.
        e->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w)));
        gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(w))));
        gtk_widget_event(w, e);
        gdk_event_free(e);
    }
    void touch(GdkEventType type, double areaX, double areaY, bool emulatingPointer) {
        GdkEvent* e = gdk_event_new(type);
        e->touch.x = areaX;
        e->touch.y = areaY;
        e->touch.emulating_pointer = emulatingPointer;
        // The number only tells fingers apart: begin, update and end of one finger carry the same
        // value, 1 for the one that acts as the pointer and 2 for the other.
        e->touch.sequence = reinterpret_cast<GdkEventSequence*>(emulatingPointer ? 1 : 2);
        sendEvent(window_->drawingArea(), e);
    }
    void windowState(GdkWindowState changed, GdkWindowState now) {
        GdkEvent* e = gdk_event_new(GDK_WINDOW_STATE);
        // The mask names the bits that changed, while the new state holds all bits set afterwards.
        // A test can thus send a change that leaves full screen as it was.
        e->window_state.changed_mask = changed;
        e->window_state.new_window_state = now;
        sendEvent(GTK_WIDGET(window_->window()), e);
    }

    // Shared by all tests of the suite and null when there is no server to run on.
    static inline test::XvfbServer* server_ = nullptr;
    Stage* stage_ = nullptr;
    std::shared_ptr<Sprite> sprite_;
    std::unique_ptr<StageWindow> window_;
    uint64_t renderedFrame_ = 0, drawnFrame_ = 0;
    int draws_ = 0, drawnHeight_ = 0, clicks_ = 0, leaves_ = 0, fullScreenEvents_ = 0;
    runtime::geom::Point downAt_{-1, -1};
    std::vector<std::pair<uint32_t, uint32_t>> keysDown_;
    std::vector<uint32_t> keysUp_;
    std::vector<bool> activations_;
};

TEST_F(StageWindowTest, ShowsStageAndTakesPointerAndKeys) {
    waitForStageOnScreen();
    auto px = screenPixels({screenPointOfStage(SPRITE_X + SPRITE_W / 2, SPRITE_Y + SPRITE_H / 2),
                            screenPointOfStage(50, 50), screenPointOfStage(1023, 599)});
    ASSERT_EQ(px.size(), 3u);
    EXPECT_EQ(px[0], RED) << "sprite";
    EXPECT_EQ(px[1], WHITE) << "stage background";
    EXPECT_EQ(px[2], WHITE) << "last stage pixel";

    // The two offsets differ, so swapped axes would be noticed. At scale 1 nothing is rounded,
    // which allows the exact comparison below.
    moveTo(screenPointOfStage(SPRITE_X + 20, SPRITE_Y + 30));
    EXPECT_TRUE(waitFor([&] { return handCursorShown(); })) << "no hand cursor over a button sprite";
    xdotool({"click", "1"});
    ASSERT_TRUE(waitFor([&] { return clicks_ == 1; })) << "the sprite was not clicked";
    EXPECT_DOUBLE_EQ(downAt_.x, SPRITE_X + 20);
    EXPECT_DOUBLE_EQ(downAt_.y, SPRITE_Y + 30);

    // Nine names make eleven key presses, because shift+b and shift+1 each press Shift first, seen
    // as {16, 0}.
    xdotool({"key", "a", "shift+b", "shift+1", "Return", "KP_Enter", "Left", "F5", "Tab", "Escape"});
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {65, 'a'}, {16, 0}, {66, 'B'}, {16, 0}, {49, '!'}, {13, 13}, {13, 13}, {37, 0}, {116, 0}, {9, 9}, {27, 27}};
    // Waits for at least the expected number, so that a surplus key shows up in the comparison and
    // not as a timeout.
    EXPECT_TRUE(waitFor([&] { return keysDown_.size() >= expected.size(); }));
    EXPECT_EQ(keysDown_, expected);
    EXPECT_TRUE(waitFor([&] { return !keysUp_.empty() && keysUp_.back() == 27; })) << "no key up";
    EXPECT_EQ(keysUp_.front(), 65u);
    EXPECT_TRUE(gtk_widget_has_focus(window_->drawingArea())) << "Tab moved the focus away from the stage";

    moveTo({1200, 750});
    EXPECT_TRUE(waitFor([&] { return leaves_ == 1; })) << "no mouse leave";
    EXPECT_TRUE(waitFor([&] { return !handCursorShown(); })) << "hand cursor stayed after leaving";
}

TEST_F(StageWindowTest, ScaledStageIsLetterboxedAndPointerMapsBack) {
    waitForStageOnScreen();
    // Width allows a scale of 512 / 1024 = 0.5 and height 400 / 600, so the smaller one wins. The
    // stage is then 300 high, and the 100 left over split into bars of 50.
    gtk_window_resize(window_->window(), 512, 400);
    ASSERT_TRUE(waitFor([&] { return drawnHeight_ == 400; })) << "not drawn at the new size";
    EXPECT_EQ(window_->placement(), (StagePlacement{0, 50, 0.5}));
    gdk_display_sync(gdk_display_get_default());

    // The bars cover area rows 0 to 49 and 350 to 399, so y 10 and y 390 fall inside them.
    auto px = screenPixels({screenPoint(10, 10), screenPoint(500, 390),
                            screenPointOfStage(SPRITE_X + SPRITE_W / 2, SPRITE_Y + SPRITE_H / 2),
                            screenPointOfStage(50, 50)});
    ASSERT_EQ(px.size(), 4u);
    EXPECT_EQ(px[0], BLACK) << "bar above the stage";
    EXPECT_EQ(px[1], BLACK) << "bar below the stage";
    EXPECT_EQ(px[2], RED) << "sprite";
    EXPECT_EQ(px[3], WHITE) << "stage background";

    moveTo(screenPoint(60, 50 + 65)); // stage (120, 130)
    xdotool({"click", "1"});
    ASSERT_TRUE(waitFor([&] { return clicks_ == 1; })) << "the scaled sprite was not clicked";
    // Back from the area: 60 / 0.5 = 120 and (115 - 50) / 0.5 = 130, whole numbers that a double
    // holds exactly.
    EXPECT_DOUBLE_EQ(downAt_.x, 120);
    EXPECT_DOUBLE_EQ(downAt_.y, 130);
}

TEST_F(StageWindowTest, FocusChangesOfTheWholeApplicationReachStageOncePerChange) {
    // Taking the focus from the pointer's window to an explicit one is out-then-in for X.
    gtk_window_present(window_->window());
    ASSERT_TRUE(waitFor([&] { return activations_.size() == 1; })) << "no activate";

    // A second window of the application taking the focus keeps the application active.
    GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(other), 100, 100);
    // X refuses the focus to a window that is not viewable yet, so it is asked for only once the
    // window is mapped.
    g_signal_connect(other, "map-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer) {
                         gtk_window_present(GTK_WINDOW(w));
                         return FALSE;
                     }),
                     nullptr);
    gtk_widget_show_all(other);
    ASSERT_TRUE(waitFor([&] { return gtk_window_is_active(GTK_WINDOW(other)); })) << "the focus did not move";
    uint64_t frames = Loop::instance().frameCount();
    // Not a check, which is why the result is dropped: three frames give a wrong deactivation time
    // to arrive before the count is compared.
    waitFor([&] { return Loop::instance().frameCount() >= frames + 3; });
    EXPECT_EQ(activations_.size(), 1u) << "a window of the application took the focus, yet the stage heard of it";

    // The focus leaving every window of the application: one deactivation; back: one activation.
    xdotool({"windowfocus", str(int(gdk_x11_window_get_xid(gdk_get_default_root_window())))});
    // The root window now has the focus, so no window of the application does.
    EXPECT_TRUE(waitFor([&] { return activations_.size() == 2; })) << "no deactivate";
    xdotool({"windowfocus", str(int(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window_->window())))))});
    EXPECT_TRUE(waitFor([&] { return activations_.size() == 3; })) << "no activate after deactivate";
    // A few more frames for any late duplicate.
    frames = Loop::instance().frameCount();
    waitFor([&] { return Loop::instance().frameCount() >= frames + 3; });
    gtk_widget_destroy(other);
    pump();

    // Compared once more after the second window is gone, which also catches a late duplicate or
    // an event caused by closing it.
    EXPECT_EQ(activations_, (std::vector<bool>{true, false, true}));
}

TEST_F(StageWindowTest, FirstTouchDrivesThePointer) {
    // Area and stage pixels are the same at the window's own size.
    ASSERT_EQ(window_->placement(), (StagePlacement{0, 0, 1}));
    touch(GDK_TOUCH_BEGIN, 150, 150, true);
    EXPECT_DOUBLE_EQ(downAt_.x, 150);
    touch(GDK_TOUCH_BEGIN, 600, 400, false); // a second finger is no pointer of its own
    EXPECT_DOUBLE_EQ(downAt_.x, 150);
    touch(GDK_TOUCH_UPDATE, 160, 155, true);
    EXPECT_DOUBLE_EQ(stage_->mouseX(), 160);
    EXPECT_DOUBLE_EQ(stage_->mouseY(), 155);
    // Lifting the second finger must not end the first one's press: the click comes only when the
    // first finger is lifted, still over the sprite.
    touch(GDK_TOUCH_END, 600, 400, false);
    EXPECT_EQ(clicks_, 0);
    touch(GDK_TOUCH_END, 160, 155, true);
    EXPECT_EQ(clicks_, 1);

    // A cancelled touch is no click.
    touch(GDK_TOUCH_BEGIN, 150, 150, true);
    touch(GDK_TOUCH_CANCEL, 150, 150, true);
    EXPECT_EQ(clicks_, 1);
    // The cancel reaches the stage as the pointer leaving, and the count of clicks stays where the
    // completed touch put it.
    EXPECT_EQ(leaves_, 1);
}

TEST_F(StageWindowTest, FullScreenGoesThroughWindowAndComesBackFromItsState) {
    EXPECT_NO_THROW(stage_->setDisplayState(runtime::display::StageDisplayState::FULL_SCREEN))
        << "the window refused full screen";
    // No window manager under Xvfb: its answer is made up here.
    windowState(GDK_WINDOW_STATE_FULLSCREEN, GDK_WINDOW_STATE_FULLSCREEN);
    // The request and the window's answer together count as one event.
    EXPECT_EQ(stage_->displayState(), runtime::display::StageDisplayState::FULL_SCREEN);
    EXPECT_EQ(fullScreenEvents_, 1);
    // Full screen is set in the new state but missing from the changed mask, so going by the new
    // state alone would report it a second time.
    windowState(GDK_WINDOW_STATE_FOCUSED, GdkWindowState(GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_FOCUSED));
    EXPECT_EQ(fullScreenEvents_, 1) << "a state change other than full screen was reported";
    windowState(GDK_WINDOW_STATE_FULLSCREEN, GdkWindowState(0));
    EXPECT_EQ(stage_->displayState(), runtime::display::StageDisplayState::NORMAL);
    EXPECT_EQ(fullScreenEvents_, 2);
}

TEST_F(StageWindowTest, CloseButtonCallsQuitHandlerAndKeepsWindow) {
    int quits = 0;
    window_->setQuitHandler([&] { quits++; });
    sendEvent(GTK_WIDGET(window_->window()), gdk_event_new(GDK_DELETE));
    // The handler ran inside sendEvent, so the count needs no wait.
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window_->window())));
}

TEST_F(StageWindowTest, TextDraggedOverAndCopiedWithControlCReachesTheDesktopClipboard) {
    runtime::text::Clipboard::setCurrent(std::make_shared<GtkTextClipboard>());
    // A known text goes in first, so finding "copy me" later proves that the copy replaced it.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "before", -1);
    auto field = std::make_shared<runtime::text::TextField>();
    field->setDefaultTextFormat({.font = "_sans", .size = 20});
    field->setText("copy me");
    field->setPosition(400, 400);
    field->setWidth(300);
    field->setHeight(40);
    stage_->addChild(field);
    std::vector<std::pair<bool, bool>> modifiers;
    stage_->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        // The key code is the same for c, shift+c and ctrl+c, so each adds one entry, while the
        // presses of Shift and Control themselves are left out.
        if (k.keyCode == 'C') modifiers.emplace_back(k.ctrlKey, k.shiftKey);
    });
    waitForStageOnScreen();

    // From the field's left edge past its right end: the whole text.
    moveTo(screenPointOfStage(401, 420));
    xdotool({"mousedown", "1"});
    moveTo(screenPointOfStage(550, 420));
    // The field ends at x 700, so the drag finishes well outside it and must still select up to
    // the last character.
    moveTo(screenPointOfStage(900, 420));
    xdotool({"mouseup", "1"});
    ASSERT_TRUE(waitFor([&] { return field->selectedText() == "copy me"; })) << field->selectedText();
    xdotool({"key", "c", "shift+c", "ctrl+c"});
    ASSERT_TRUE(waitFor([&] { return modifiers.size() == 3; }));
    EXPECT_EQ(modifiers, (std::vector<std::pair<bool, bool>>{{false, false}, {false, true}, {true, false}}));
    // Runs the main loop while it waits for the clipboard's answer. The result is null when there
    // is no text, and otherwise a new string that the caller frees.
    gchar* pasted = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    ASSERT_NE(pasted, nullptr);
    EXPECT_STREQ(pasted, "copy me");
    g_free(pasted);
}

} // namespace
} // namespace host::ui
