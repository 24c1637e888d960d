// The full-screen notice in the real DESKTOP host without a window, where every request for
// full screen is refused: "action playFullScreen" shows it over the first scene, which the
// action starts behind it (the notice takes the pointer once the change into the scene is
// over). A drag over the address selects it for Ctrl+C (the copy is recorded in the trace, the
// desktop's clipboard is left alone) and opens nothing; a plain click on the address opens it.
// Screenshots of the notice and of the selected address are compared with reference pictures.
#include "tests/endtoend/support/HeadlessHost.h"
#include "tests/endtoend/support/Shots.h"

#include <gtest/gtest.h>

#include <string>

namespace endtoend {
namespace {

// How often `needle` occurs in `text`.
size_t occurrences(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

TEST(FullScreenNoticeTest, PlayFullScreenShowsTheNoticeWhoseAddressCopiesByDragAndOpensByClick) {
    HeadlessHost host;
    Shots shots(host);
    // The address field of the notice over a 1024 x 600 game: x 268 to 756, y 354 to 373.
    const std::string script = HeadlessHost::toMainMenu() + "action playFullScreen\nwait 1500\n" +
                               shots.take("fullscreen-notice") + "state refused.json\n" +
                               // From the field's left edge to its right edge, released on it.
                               "press 270 363\nmove 500 363\nmove 754 363\nrelease 754 363\nwait 100\n" +
                               "log dragged.txt\nkey C\nkey CTRL+C\n" + shots.take("fullscreen-notice-selected") +
                               "log copied.txt\nclick 512 363\nwait 100\nlog clicked.txt\nquit\n";
    ASSERT_EQ(host.run("notice", script), 0) << host.errors();

    const auto refused = host.state("refused.json");
    EXPECT_EQ(refused["fullScreenMode"], "false");
    EXPECT_EQ(refused["fullScreenDisabled"], "true");
    const std::string link = "https://www.pellory-games.example/games/marshwell/";
    const std::string opened = "open address (headless, not opened): " + link;
    const std::string copied = "copied to the clipboard (not the device's): " + link;
    EXPECT_EQ(occurrences(host.read("dragged.txt"), opened), 0u) << "a drag that selects opens nothing";
    EXPECT_EQ(occurrences(host.read("copied.txt"), copied), 1u) << "C alone copies nothing, Ctrl+C the address";
    EXPECT_EQ(occurrences(host.read("copied.txt"), "copied to the clipboard"), 1u);
    EXPECT_EQ(occurrences(host.read("clicked.txt"), opened), 1u) << "a plain click opens the address";
    shots.expectReferences();
}

} // namespace
} // namespace endtoend
