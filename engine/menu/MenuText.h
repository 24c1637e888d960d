#pragma once
// The text steps of menu labels that run on every frame: filling placeholders from the game
// state and turning "\n" into line breaks, into buffers that are kept, so that a label whose
// text did not change costs no allocation.
//
// `fill` gives exactly what Utility::replaceText gives. It makes one pass from left to right
// when every placeholder is well formed and no filled-in value holds a brace; any other text
// (stray or nested braces, values that hold placeholders) goes through Utility::replaceText.
#include <string>
#include <string_view>

namespace engine::menu {

class MenuText {
public:
    // `out` receives the text with its placeholders filled (its capacity is reused).
    static void fill(std::string_view text, std::string& out);
    // Turns each backslash followed by "n" into a line break, in place.
    static void fixXMLNewlines(std::string& text);
};

} // namespace engine::menu
