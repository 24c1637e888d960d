/*
 * Fills placeholders by copying the text piece by piece around them, and hands the whole text to
 * Utility::replaceText as soon as that single pass cannot be exact. Line breaks are a separate
 * step in place.
 */
#include "engine/menu/MenuText.h"

#include "engine/GameState.h"
#include "engine/core/Utility.h"

namespace engine::menu {
namespace {
bool hasBrace(std::string_view s) { return s.find_first_of("{}") != std::string_view::npos; }
} // namespace

// `text` must not view into `out`, which is overwritten while `text` is still being read.
void MenuText::fill(std::string_view text, std::string& out) {
    if (text.find('{') == std::string_view::npos) {
        out.assign(text);
        return;
    }
    out.clear();
    size_t at = 0;
    while (true) {
        const size_t open = text.find('{', at);
        const size_t close = text.find('}', at);
        if (open == std::string_view::npos) {
            out.append(text.substr(at));
            return;
        }
        std::string_view key = close == std::string_view::npos || close < open
                                   ? std::string_view()
                                   : text.substr(open + 1, close - open - 1);
        if (close == std::string_view::npos || close < open || key.find('{') != std::string_view::npos) break;
        const GameValue v = GameState::get(key);
        if (v.isAbsent() || v.isNoValue()) {
            out.append(text.substr(at, open - at)).append("null");
        } else {
            const std::string value = v.toText();
            // A brace in the value could pair with the text around it into a new placeholder,
            // which one pass would miss.
            if (hasBrace(value)) break;
            out.append(text.substr(at, open - at)).append(value);
        }
        at = close + 1;
    }
    // Replaces whatever was collected so far, so a break midway leaves no half-filled text.
    out = core::Utility::replaceText(text);
}

void MenuText::fixXMLNewlines(std::string& text) {
    size_t from = text.find('\\');
    if (from == std::string::npos) return;
    // `to` never passes `from`, so no unread character is overwritten. A backslash at the very end
    // is kept.
    size_t to = from;
    for (; from < text.size(); from++) {
        if (text[from] == '\\' && from + 1 < text.size() && text[from + 1] == 'n') {
            text[to++] = '\n';
            from++;
        } else {
            text[to++] = text[from];
        }
    }
    text.resize(to);
}

} // namespace engine::menu
