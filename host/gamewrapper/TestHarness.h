#pragma once
// The test console of the testing build: a utility window beside the game with the host's log
// (which only grows, its latest lines in view, errors in red) and a row of command buttons
// under it. Without a display it is no window and has nothing to show: its log goes to its sink
// (the module's trace in the host) only.
#include "host/gamewrapper/HostLog.h"
#include "host/ui/ButtonLayout.h"
#include "host/ui/Command.h"
#include "host/ui/NativeWindow.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/LogField.h"
#include "runtime/text/TextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace host::gamewrapper {

class TestHarness {
public:
    using WindowMaker = std::function<std::unique_ptr<ui::NativeWindow>(const ui::NativeWindowOptions&)>;

    static constexpr const char* START_TEXT = "[PL Test Shim Start]";
    static constexpr int WINDOW_WIDTH = 600, WINDOW_HEIGHT = 800;
    // The log field's format, and the one of lines logged at a level other than 0.
    static runtime::text::TextFormat logFormat();
    static runtime::text::TextFormat errorFormat();

    // `sink` hears every message too; `makeWindow` makes the console's window (empty: the
    // console has none).
    TestHarness(LogFunction sink, WindowMaker makeWindow);

    void createConsole(std::vector<std::shared_ptr<ui::Command>> commands);
    // The log the controller gives to the game host and to itself.
    void log(const std::string& message, int level = 0);
    void dispose() {}

    const std::vector<std::shared_ptr<ui::Command>>& commands() const { return commands_; }
    ui::NativeWindow* winConsole() const { return winConsole_.get(); }
    const std::shared_ptr<runtime::display::Sprite>& uiContainer() const { return uiContainer_; }
    const std::shared_ptr<runtime::text::TextField>& txtStatus() const { return txtStatus_; }
    const std::shared_ptr<runtime::text::LogField>& txtConsole() const { return txtConsole_; }
    // The console's buttons, once made (with its window).
    const ui::ButtonLayout* buttonLayout() const { return layout_ ? &*layout_ : nullptr; }

private:
    LogFunction sink_;
    WindowMaker makeWindow_;
    std::vector<std::shared_ptr<ui::Command>> commands_;
    std::unique_ptr<ui::NativeWindow> winConsole_;
    std::shared_ptr<runtime::display::Sprite> uiContainer_;
    std::shared_ptr<runtime::text::TextField> txtStatus_;
    std::shared_ptr<runtime::text::LogField> txtConsole_;
    std::optional<ui::ButtonLayout> layout_;
};

} // namespace host::gamewrapper
