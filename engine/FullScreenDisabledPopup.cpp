/*
 * Builds the notice when it first reaches the stage, since saving the pointer settings needs a
 * parent. The dimming is drawn on the notice itself, over it comes a centred box, and in that a
 * content sprite stacks the texts, most of them placed from the height of the one before. Clicks
 * bubble from the label's button and the close button to the box, whose handler opens the link, so
 * the inner handlers stop them. Notices in one parent share the pointer settings that the first
 * one found, and the last to close writes them back.
 */
#include "engine/FullScreenDisabledPopup.h"

#include "engine/ActionManagerPellory.h"
#include "engine/GameState.h"
#include "runtime/core/Log.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/filters/ColorTransform.h"

namespace engine {

using runtime::events::Event;
using runtime::events::MouseEvent;

namespace {
constexpr double CONTENT_WIDTH = FullScreenDisabledPopup::BOX_WIDTH - 2 * FullScreenDisabledPopup::MARGIN;
}

FullScreenDisabledPopup::FullScreenDisabledPopup() {
    // The event can come again when the notice is taken off and put back; built_ keeps the parts
    // from being made twice.
    addEventListener(Event::ADDED_TO_STAGE, [this](Event&) {
        if (!built_) centerAndShow();
    });
}

std::shared_ptr<runtime::text::TextField> FullScreenDisabledPopup::addText(const std::string& text, double size,
                                                                           bool centred, double y, bool wraps) {
    auto field = std::make_shared<runtime::text::TextField>();
    runtime::text::TextFormat format;
    format.font = "Arial";
    format.size = size;
    format.bold = true;
    format.color = 0x000000;
    format.align = centred ? runtime::text::TextAlign::Center : runtime::text::TextAlign::Left;
    field->setDefaultTextFormat(format);
    field->setWidth(CONTENT_WIDTH);
    field->setWordWrap(wraps);
    field->setMultiline(wraps);
    field->setSelectable(false);
    field->setText(text);
    // Measured after width, wrapping and text are set, because the line breaks decide the height.
    field->setHeight(field->textHeight() + 5);
    field->setY(y);
    content_->addChild(field);
    return field;
}

void FullScreenDisabledPopup::centerAndShow() {
    built_ = true;
    const double w = GameState::getNumber("nativeGameWidth"), h = GameState::getNumber("nativeGameHeight");
    // The dimming takes every click over the game while the notice is shown.
    graphics().beginFill(0x000000, 0.3);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();

    box_ = std::make_shared<runtime::display::Sprite>();
    // The box's origin is the middle of the game, so its shapes are drawn from minus half their
    // size to plus half.
    box_->setPosition(w / 2, h / 2);
    auto& g = box_->graphics();
    g.lineStyle(1, 0xFFFFFF);
    g.beginFill(0xFFFFFF, 0.6);
    // The pale frame reaches 6 beyond the box on every side: -250 - 6 = -256 and -125 - 6 = -131.
    g.drawRect(-256, -131, 512, 262);
    g.endFill();
    g.lineStyle(1, 0x999999);
    g.beginFill(0xFFFFFF);
    g.drawRect(-BOX_WIDTH / 2, -BOX_HEIGHT / 2, BOX_WIDTH, BOX_HEIGHT);
    g.endFill();
    addChild(box_);

    content_ = std::make_shared<runtime::display::Sprite>();
    // Puts the content's origin at (-244, -119) from the box's middle, so the texts' y counts from
    // inside the margin.
    content_->setPosition(-BOX_WIDTH / 2 + MARGIN, -BOX_HEIGHT / 2 + MARGIN);
    box_->addChild(content_);
    auto title = addText("Fullscreen Mode Disabled", 22, false, 0, true);
    auto explanation =
        addText("Oops! This site does not allow full-screen mode with the 'allowFullScreen' embed parameter.", 16,
                false, title->y() + title->boxHeight() + 10, true);
    // The extra 10 in height adds to the gap of 10 that the label's position leaves, which makes
    // 20 in all.
    explanation->setHeight(explanation->boxHeight() + 10);
    auto label = addText(GameState::getText("fullScreenLinkText"), 22, true,
                         explanation->y() + explanation->boxHeight() + 10, false);
    label->setBorder(true);
    auto prompt = addText("Or copy and paste the link below:", 16, false, label->y() + label->boxHeight() + 10, true);
    linkField_ = addText(GameState::getText("gameLink"), 14, true, prompt->y() + prompt->boxHeight() + 10, false);
    linkField_->setBorder(true);
    linkField_->setSelectable(true);
    // As high as one line of its size, however long the address.
    {
        runtime::text::TextField measure;
        measure.setDefaultTextFormat(linkField_->defaultTextFormat());
        measure.setText("link");
        linkField_->setHeight(measure.textHeight() + 5);
    }
    auto closing = addText("Close this window to continue playing at this size.", 16, true, 0, true);
    // The field is textHeight + 5 high, so it ends at 244 in the content, which is 250 from the
    // top of the box: its lower edge.
    closing->setY(BOX_HEIGHT - MARGIN - closing->textHeight() - 5);

    // The label is a button of its own; a click anywhere else on the box opens the link too.
    linkButton_ = std::make_shared<runtime::display::Sprite>();
    // Zero alpha leaves the label visible while the button still covers the label's whole
    // rectangle.
    linkButton_->graphics().beginFill(0xFFFFFF, 0);
    linkButton_->graphics().drawRect(0, 0, label->boxWidth(), label->boxHeight());
    linkButton_->graphics().endFill();
    linkButton_->setPosition(label->x(), label->y());
    linkButton_->setButtonMode(true);
    linkButton_->setUseHandCursor(true);
    content_->addChild(linkButton_);
    // Stopping the event keeps the box's handler from opening the link a second time for the same
    // click. The listener goes with its first click; later clicks on the label bubble to the box
    // and open the link there.
    linkClick_ = linkButton_->addEventListener(MouseEvent::CLICK, [this](Event& e) {
        removeLinkHandler();
        visitPl();
        e.stopPropagation();
    });
    box_->addEventListener(MouseEvent::CLICK, [this](Event& e) {
        // A press-drag that selected part of the address is for copying it, not for opening it.
        if (e.target() == linkField_.get() && !linkField_->selectedText().empty()) return;
        visitPl();
    });

    drawCloseButton();
    // The overlay layer lets the pointer through; while the notice is shown it takes it. A
    // notice over another one keeps the settings the first one found.
    auto* parentLayer = parent();
    if (!parentLayer) return;
    // Example: the layer had both settings off and the first notice turned them on. A second
    // notice copies off and off from the first instead of reading on and on from the layer, so
    // closing them in either order ends with both off.
    FullScreenDisabledPopup* under = nullptr;
    for (size_t i = 0; i < parentLayer->numChildren(); ++i)
        if (auto* p = dynamic_cast<FullScreenDisabledPopup*>(parentLayer->getChildAt(i).get());
            p && p != this && p->built_)
            under = p;
    parentTookPointer_ = under ? under->parentTookPointer_ : parentLayer->mouseEnabled();
    parentChildrenTookPointer_ = under ? under->parentChildrenTookPointer_ : parentLayer->mouseChildren();
    parentLayer->setMouseEnabled(true);
    parentLayer->setMouseChildren(true);
}

void FullScreenDisabledPopup::drawCloseButton() {
    closeButton_ = std::make_shared<runtime::display::Sprite>();
    auto& g = closeButton_->graphics();
    g.lineStyle(1, 0x555555);
    g.beginFill(0xEEEEEE);
    g.drawRect(0, 0, 22, 22);
    g.endFill();
    g.lineStyle(2, 0x555555);
    g.moveTo(4, 4);
    g.lineTo(18, 18);
    g.moveTo(4, 18);
    g.lineTo(18, 4);
    // Measured from the box's middle: the right edge is at 224 + 22 = 246, 4 inside the box, and
    // the top is 3 below the box's upper edge.
    closeButton_->setPosition(224, -122);
    closeButton_->setButtonMode(true);
    closeButton_->setUseHandCursor(true);
    box_->addChild(closeButton_);
    // The listeners hold a plain pointer, because a shared one kept by the button's own listeners
    // would keep the button alive for ever.
    auto* button = closeButton_.get();
    closeButton_->addEventListener(MouseEvent::ROLL_OVER, [button](Event&) {
        runtime::filters::ColorTransform brighter;
        brighter.redMultiplier = brighter.greenMultiplier = brighter.blueMultiplier = 1.5;
        button->setColorTransform(brighter);
    });
    closeButton_->addEventListener(MouseEvent::ROLL_OUT, [button](Event&) { button->setColorTransform({}); });
    closeButton_->addEventListener(MouseEvent::CLICK, [this](Event& e) {
        // Closing never opens the link.
        e.stopPropagation();
        close();
    });
}

// An id of 0 means that no listener is registered, so a second call, such as closing after the
// label was clicked, does nothing.
void FullScreenDisabledPopup::removeLinkHandler() {
    if (linkButton_ && linkClick_) linkButton_->removeEventListener(linkClick_);
    linkClick_ = 0;
}

void FullScreenDisabledPopup::visitPl() {
    const std::string link = GameState::getText("gameLink");
    if (ActionManagerPellory* table = ActionManagerPellory::REFERENCE)
        table->openLink(link, "playFullScreenSite");
    else
        runtime::core::Log::write("FullScreenDisabledPopup: no action table to open " + link);
}

void FullScreenDisabledPopup::close() {
    removeLinkHandler();
    auto* parentLayer = parent();
    if (!parentLayer) return;
    bool othersShown = false;
    for (size_t i = 0; i < parentLayer->numChildren(); ++i)
        if (auto* p = dynamic_cast<FullScreenDisabledPopup*>(parentLayer->getChildAt(i).get());
            p && p != this && p->built_)
            othersShown = true;
    // A notice that was never built saved no settings, so it must not write its default values to
    // the parent.
    if (!othersShown && built_) {
        parentLayer->setMouseEnabled(parentTookPointer_);
        parentLayer->setMouseChildren(parentChildrenTookPointer_);
    }
    // The parent may hold the last reference to the notice, so nothing here touches a member after
    // this.
    parentLayer->removeChild(this);
}

} // namespace engine
