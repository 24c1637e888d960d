/*
 * Builds a button out of two copies of its command's label over a drawn background, and forwards
 * clicks to the command. The constructor measures the label before drawing, as the background and
 * positions derive from its size; the stored listener id links it to dispose().
 */
#include "host/ui/SimpleButton.h"

#include "runtime/events/MouseEvent.h"

#include <numbers>

namespace host::ui {

using runtime::text::TextField;

std::shared_ptr<TextField> SimpleButton::createLabel(const std::string& text, uint32_t colour) {
    auto label = std::make_shared<TextField>();
    label->setDefaultTextFormat({.font = "Arial", .size = 26, .color = colour});
    label->setSelectable(false);
    label->setMouseEnabled(false);
    label->setAutoSize(runtime::text::AutoSize::Left);
    label->setText(text);
    return label;
}

SimpleButton::SimpleButton(std::shared_ptr<Command> cmd) : cmd_(std::move(cmd)) {
    // A null command is allowed: the label is empty and a click does nothing.
    const std::string text = cmd_ ? cmd_->getLabel() : "";
    auto shadow = createLabel(text, SHADOW_COLOUR);
    auto label = createLabel(text, LABEL_COLOUR);
    const double w = label->width(), h = label->height();

    // A rounded rectangle a fifth larger than the label, green from top to bottom with a light
    // band near the top.
    auto& g = graphics();
    g.lineStyle(2, OUTLINE_COLOUR);
    g.beginGradientFill(
        runtime::display::GradientType::Linear, {0x3DA745, 0xC6E8C4, 0xB4E1B3, 0x40913C, 0x276128}, {1, 1, 1, 1, 1},
        {0, 15, 130, 135, 255},
        runtime::display::Graphics::createGradientBox(w * 1.2, h * 1.2, runtime::geom::radians(std::numbers::pi / 2)));
    // A label of 100 by 30 gives a box of 120 by 36 with the label at (10, 3), centred, and the
    // shadow at (8, 5).
    g.drawRoundRect(0, 0, w * 1.2, h * 1.2, h * 0.4, h * 0.4);
    g.endFill();

    label->setPosition(w * 0.1, h * 0.1);
    shadow->setPosition(label->x() - 2, label->y() + 2);
    // The shadow goes in first so that the label is drawn over it.
    addChild(shadow);
    addChild(label);

    setButtonMode(true);
    // The listener is this button's own: it goes with it.
    click_ = addEventListener(runtime::events::MouseEvent::CLICK, [this](runtime::events::Event&) { onSelect(); });
}

void SimpleButton::onSelect() {
    if (cmd_) cmd_->execute();
}

void SimpleButton::dispose() {
    if (click_) removeEventListener(click_);
    // With the id back at 0, a second call does nothing.
    click_ = 0;
}

} // namespace host::ui
