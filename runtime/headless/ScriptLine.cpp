/*
 * Splits one script line into a command name and the rest, then reads the rest as that command's
 * values. The remainder is kept both as raw text, for actions and file names, and as separate
 * words, for numbers and keys. One ScriptLine is filled on the way, and its command is set only
 * once the values have passed their checks; a wrong line returns a Failure in its place.
 */
#include "runtime/headless/ScriptLine.h"

#include "runtime/events/Keyboard.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace runtime::headless {
namespace {

// The words of `text` between blanks.
std::vector<std::string_view> words(std::string_view text) {
    // The words are views into `text`, so they are valid only while the line they were cut from
    // is.
    std::vector<std::string_view> out;
    size_t at = 0;
    while ((at = text.find_first_not_of(ScriptLine::BLANKS, at)) != std::string_view::npos) {
        // The last word has no blank after it, so npos is cut down to the size.
        size_t end = std::min(text.find_first_of(ScriptLine::BLANKS, at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// A finite number written in full in `word` (the C locale's decimal form, whatever the locale).
bool readNumber(std::string_view word, double& value) {
    const char* end = word.data() + word.size();
    auto [stop, failure] = std::from_chars(word.data(), end, value);
    // Reaching `end` rules out trailing text such as "12px". from_chars also reads "inf" and
    // "nan", hence the separate test for a finite value.
    return failure == std::errc() && stop == end && std::isfinite(value);
}

} // namespace

uint32_t ScriptLine::keyCode(std::string_view name) {
    namespace K = events::Keyboard;
    static const std::pair<std::string_view, uint32_t> named[] = {
        {"LEFT", K::LEFT},   {"RIGHT", K::RIGHT},   {"UP", K::UP},   {"DOWN", K::DOWN},          {"ENTER", K::ENTER},
        {"SPACE", K::SPACE}, {"ESCAPE", K::ESCAPE}, {"TAB", K::TAB}, {"BACKSPACE", K::BACKSPACE}};
    for (auto& [n, code] : named)
        if (name == n) return code;
    // A letter or digit is its own code, small letters being folded first: 'a' (97) becomes 'A'
    // (65). The longer names above match in capitals only.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return uint32_t(c);
    }
    return 0;
}

core::Result<ScriptLine> ScriptLine::parse(std::string_view line) {
    ScriptLine out;
    const size_t start = line.find_first_not_of(BLANKS);
    // A '#' starts a comment only as the first character that is no blank; later in the line it is
    // ordinary text.
    if (start == std::string_view::npos || line[start] == '#') return out;
    const size_t nameEnd = std::min(line.find_first_of(BLANKS, start), line.size());
    const std::string_view name = line.substr(start, nameEnd - start);
    // Everything after the blanks that follow the command, kept as it is.
    const size_t restStart = std::min(line.find_first_not_of(BLANKS, nameEnd), line.size());
    // For a command with nothing after it restStart is line.size(), which gives an empty view; an
    // uncut npos would make substr throw.
    const std::string_view rest = line.substr(restStart);
    const std::vector<std::string_view> values = words(rest);

    auto fail = [](std::string why) { return core::Failure{std::move(why)}; };
    auto point = [&](Command command) -> core::Result<ScriptLine> {
        if (values.size() != 2 || !readNumber(values[0], out.x) || !readNumber(values[1], out.y))
            return fail(std::string(name) + " needs X Y");
        out.command = command;
        return out;
    };
    auto file = [&](Command command) -> core::Result<ScriptLine> {
        // The rest is taken whole, so a file name may contain blanks, and trailing ones stay part
        // of it.
        if (rest.empty()) return fail(std::string(name) + " needs a file name");
        out.command = command;
        out.text = rest;
        return out;
    };

    if (name == "wait") {
        if (values.size() != 1 || !readNumber(values[0], out.milliseconds) || out.milliseconds < 0)
            return fail("wait needs a number of milliseconds");
        out.command = Command::Wait;
    } else if (name == "click") {
        return point(Command::Click);
    } else if (name == "press") {
        return point(Command::Press);
    } else if (name == "release") {
        return point(Command::Release);
    } else if (name == "move") {
        return point(Command::Move);
    } else if (name == "key") {
        if (values.size() != 1) return fail("key needs one key name");
        // The modifiers come first, each at most once: CTRL+C, SHIFT+X, CTRL+SHIFT+X.
        std::string_view key = values[0];
        // The flag is tested along with the prefix, so either order works but a repeat stays in
        // the key: CTRL+CTRL+C leaves "CTRL+C", which keyCode does not know. The loop therefore
        // removes at most two prefixes.
        for (;;) {
            if (key.starts_with("CTRL+") && !out.control) {
                out.control = true;
                key.remove_prefix(5);
            } else if (key.starts_with("SHIFT+") && !out.shift) {
                out.shift = true;
                key.remove_prefix(6);
            } else {
                break;
            }
        }
        out.key = keyCode(key);
        if (!out.key) return fail("unknown key " + std::string(values[0]));
        out.command = Command::Key;
    } else if (name == "action") {
        // The text is passed on unchecked and may be empty.
        out.command = Command::Action;
        out.text = rest;
    } else if (name == "shot") {
        return file(Command::Shot);
    } else if (name == "state") {
        return file(Command::State);
    } else if (name == "log") {
        return file(Command::Log);
    } else if (name == "quit") {
        if (!values.empty()) return fail("quit takes nothing after it");
        out.command = Command::Quit;
    } else {
        return fail("unknown command: " + std::string(line));
    }
    return out;
}

} // namespace runtime::headless
