// The full-screen notice in a 1024 by 600 game: its geometry, its link (once per click, whole
// with its commas, through the action table), its close button that opens nothing and gives
// the overlay layer back its pass-through, stacked notices closed out of order, and the
// brightened close button under the pointer.
#include "tests/engine/GameFlowFixture.h"

#include "engine/FullScreenDisabledPopup.h"
#include "runtime/events/Keyboard.h"
#include "runtime/text/Clipboard.h"
#include "runtime/text/RecordingClipboard.h"

#include <filesystem>

namespace engine::test {

class FullScreenDisabledPopupTest : public GameFlowFixture {
protected:
    void SetUp() override {
        GameFlowFixture::SetUp();
        runtime::clock::Loop::reset(true, 1024, 600);
        registerPictures();
        start(document());
        GameState::set("nativeGameWidth", 1024);
        GameState::set("nativeGameHeight", 600);
        GameState::set("gameLink", "https://www.pellory-games.example/play?a=1,b=2");
        GameState::set("fullScreenLinkText", "Play full screen");
    }
    std::shared_ptr<FullScreenDisabledPopup> show() {
        direct("showFullscreenDisabled");
        auto popup = std::dynamic_pointer_cast<FullScreenDisabledPopup>(game_->overlayLayer->children().back());
        EXPECT_TRUE(popup);
        return popup;
    }
    size_t opened() const { return opener_->opened().size(); }
};

TEST_F(FullScreenDisabledPopupTest, TheBoxIsCentredOnTheGameWithItsCloseButtonAtTheTopRight) {
    auto popup = show();
    const auto centre = popup->box()->localToGlobal({0, 0});
    EXPECT_EQ(centre.x, 512);
    EXPECT_EQ(centre.y, 300);
    const auto close = popup->closeButton()->localToGlobal({0, 0});
    EXPECT_EQ(close.x, 736);
    EXPECT_EQ(close.y, 178);
    const auto box = popup->box()->getBounds(nullptr);
    // The outer frame reaches 6 pixels beyond the box on each side (half its line more).
    EXPECT_NEAR(box.x, 262 - 6, 1);
    EXPECT_NEAR(box.right(), 762 + 6, 1);
    EXPECT_NEAR(box.y, 175 - 6, 1);
    EXPECT_NEAR(box.bottom(), 425 + 6, 1);
    EXPECT_EQ(popup->linkField()->text(), "https://www.pellory-games.example/play?a=1,b=2");
    EXPECT_TRUE(popup->linkField()->selectable());
    stage().render();
    const auto artifacts = std::filesystem::path(MW_OUT_DIR).parent_path() / "test-artifacts";
    std::filesystem::create_directories(artifacts);
    EXPECT_TRUE(stage().writePng((artifacts / "fullscreen-notice.png").string()));
}

TEST_F(FullScreenDisabledPopupTest, TheLinkOpensWholeOncePerClickAndCloseOpensNothing) {
    auto popup = show();
    const auto label = popup->linkButton()->localToGlobal({10, 10});
    clickStage(label.x, label.y);
    ASSERT_EQ(opened(), 1u);
    EXPECT_EQ(opener_->opened()[0], "https://www.pellory-games.example/play?a=1,b=2") << "cut at no comma";
    EXPECT_EQ(text("param1"), "https://www.pellory-games.example/play?a=1,b=2");
    EXPECT_EQ(text("param2"), "playFullScreenSite");
    EXPECT_EQ(text("musicOn"), "false");
    // Again: the label's own handler is gone, the box opens it.
    clickStage(label.x, label.y);
    EXPECT_EQ(opened(), 2u);
    // A click on the box beside the texts opens it too; the close button never does.
    clickStage(512, 410);
    EXPECT_EQ(opened(), 3u);
    clickStage(747, 189);
    EXPECT_EQ(opened(), 3u);
    EXPECT_EQ(popup->parent(), nullptr) << "closed";
}

TEST_F(FullScreenDisabledPopupTest, ADragInTheLinkFieldSelectsTheAddressToCopyAndOpensNothing) {
    auto clipboard = std::make_shared<runtime::text::RecordingClipboard>();
    runtime::text::Clipboard::setCurrent(clipboard);
    auto popup = show();
    const auto& field = popup->linkField();
    const double midY = field->boxHeight() / 2;
    auto at = [&](double localX) { return field->localToGlobal({localX, midY}); };
    auto drag = [&](runtime::geom::Point from, runtime::geom::Point to) {
        stage().mouseMove(from.x, from.y);
        stage().mouseDown(from.x, from.y);
        stage().mouseMove(to.x, to.y);
        stage().mouseUp(to.x, to.y);
    };
    auto copy = [&] { stage().keyDown(runtime::events::Keyboard::A + 2, 'c', {.control = true}); };
    const std::string link = "https://www.pellory-games.example/play?a=1,b=2";

    // From the field's left edge to its right edge, released on the field: a click on the
    // field that selected the whole address.
    drag(at(1), at(field->boxWidth() - 1));
    EXPECT_EQ(opened(), 0u) << "a drag that selects opens nothing";
    copy();
    ASSERT_EQ(clipboard->copies().size(), 1u);
    EXPECT_EQ(clipboard->text(), link);
    // From the middle past the field's end, out onto the box: the rest of the address.
    drag(at(field->boxWidth() / 2), {field->localToGlobal({0, 0}).x + 600, at(0).y});
    EXPECT_EQ(opened(), 0u);
    copy();
    ASSERT_EQ(clipboard->copies().size(), 2u);
    EXPECT_FALSE(clipboard->text().empty());
    EXPECT_TRUE(link.ends_with(clipboard->text())) << clipboard->text();
    EXPECT_LT(clipboard->text().size(), link.size());
    // A plain click on the field still opens the link, and leaves nothing selected to copy.
    clickStage(at(field->boxWidth() / 2).x, at(0).y);
    EXPECT_EQ(opened(), 1u);
    copy();
    EXPECT_EQ(clipboard->copies().size(), 2u);
}

TEST_F(FullScreenDisabledPopupTest, ClosingGivesTheOverlayItsPassThroughBackAfterTheLastNotice) {
    auto& overlay = *game_->overlayLayer;
    const bool enabled = overlay.mouseEnabled(), children = overlay.mouseChildren();
    auto first = show();
    EXPECT_TRUE(overlay.mouseEnabled());
    EXPECT_TRUE(overlay.mouseChildren());
    auto second = show();
    first->close();
    EXPECT_TRUE(overlay.mouseEnabled()) << "the second notice still needs the pointer";
    second->close();
    EXPECT_EQ(overlay.mouseEnabled(), enabled);
    EXPECT_EQ(overlay.mouseChildren(), children);
}

TEST_F(FullScreenDisabledPopupTest, TheCloseButtonBrightensUnderThePointer) {
    auto popup = show();
    stage().mouseMove(747, 189);
    runtime::clock::Loop::endOfEvent();
    EXPECT_EQ(popup->closeButton()->colorTransform().redMultiplier, 1.5);
    stage().mouseMove(10, 10);
    runtime::clock::Loop::endOfEvent();
    EXPECT_EQ(popup->closeButton()->colorTransform().redMultiplier, 1);
}

TEST_F(FullScreenDisabledPopupTest, AnUnsetLinkOpensNothing) {
    GameState::set("gameLink", GameValue::none());
    auto popup = show();
    EXPECT_EQ(popup->linkField()->text(), "");
    clickStage(512, 410);
    EXPECT_EQ(opened(), 0u);
}

} // namespace engine::test
