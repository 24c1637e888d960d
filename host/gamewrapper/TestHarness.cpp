/*
 * Builds the console's window contents and passes log lines on. createConsole keeps the commands,
 * asks the maker for a window, and only if it gets one creates the log field, the status text and
 * a button per command. log then writes to whichever of field and sink exist, so a line logged
 * before createConsole reaches the sink alone.
 */
#include "host/gamewrapper/TestHarness.h"

namespace host::gamewrapper {

using runtime::text::TextFormat;

TextFormat TestHarness::logFormat() { return {.font = "Arial", .size = 10}; }

TextFormat TestHarness::errorFormat() { return {.font = "Arial", .size = 16, .color = 0xFF0000, .bold = true}; }

TestHarness::TestHarness(LogFunction sink, WindowMaker makeWindow)
    : sink_(std::move(sink)), makeWindow_(std::move(makeWindow)) {}

void TestHarness::createConsole(std::vector<std::shared_ptr<ui::Command>> commands) {
    commands_ = std::move(commands);
    // No window, nothing to show: the log goes to the sink only.
    if (makeWindow_) {
        ui::NativeWindowOptions options;
        options.type = "utility";
        options.resizable = false;
        options.width = WINDOW_WIDTH;
        options.height = WINDOW_HEIGHT;
        options.title = "Test console";
        winConsole_ = makeWindow_(options);
    }
    // Also covers a maker that returned no window; the commands are kept all the same.
    if (!winConsole_) return;

    // The log: a bordered field of 570 by 570 at (10, 10).
    txtConsole_ = std::make_shared<runtime::text::LogField>();
    txtConsole_->setDefaultTextFormat(logFormat());
    txtConsole_->setBorder(true);
    txtConsole_->setPosition(10, 10);
    txtConsole_->setSize(570, 570);
    txtConsole_->appendLine(START_TEXT);

    // The control area under the log: the status text, then one row of buttons.
    const runtime::geom::Rect controls{0, 600, 1024, 120};
    uiContainer_ = std::make_shared<runtime::display::Sprite>();
    uiContainer_->setPosition(controls.x, controls.y);

    txtStatus_ = std::make_shared<runtime::text::TextField>();
    txtStatus_->setDefaultTextFormat({.font = "Arial", .size = 16, .bold = true});
    txtStatus_->setText("Ready");
    // The text has to be set before this, as its measured height sizes the field and places the
    // buttons below.
    txtStatus_->setHeight(txtStatus_->textHeight());
    txtStatus_->setWidth(controls.width);
    uiContainer_->addChild(txtStatus_);

    const double statusHeight = txtStatus_->height();
    // The buttons get what the status text leaves: if that is 20 high, an area of 1024 by 100
    // starting at y 20.
    layout_.emplace(runtime::geom::Rect{0, statusHeight, controls.width, controls.height - statusHeight}, 4);
    for (const auto& c : commands_) layout_->addButton(std::make_shared<ui::SimpleButton>(c));
    layout_->attach(uiContainer_);
    layout_->layout();

    // Replaces the first y of 600 with the log's lower edge, 10 + 570 = 580 if the field keeps the
    // size given.
    uiContainer_->setY(txtConsole_->y() + txtConsole_->height());

    winConsole_->stage().addChild(uiContainer_);
    winConsole_->stage().addChild(txtConsole_);
    winConsole_->activate();
}

void TestHarness::log(const std::string& message, int level) {
    // A negative level counts as an error too.
    if (txtConsole_) txtConsole_->appendLine(message, level == 0 ? txtConsole_->defaultTextFormat() : errorFormat());
    if (sink_) sink_(message, level);
}

} // namespace host::gamewrapper
