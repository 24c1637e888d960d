#include "engine/core/Utility.h"

#include "engine/GameState.h"
#include "engine/core/NumberText.h"
#include "runtime/core/Log.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine::core {
namespace {

std::string placeholderValue(std::string_view key) {
    const GameValue value = GameState::get(key);
    if (value.isAbsent() || value.isNoValue()) return "null";
    return value.toText();
}

// Operators from the loosest to the tightest binding.
constexpr std::array<char, 4> OPERATORS = {'/', '*', '+', '-'};

double apply(char op, double left, double right) {
    switch (op) {
    case '/': return left / right;
    case '*': return left * right;
    case '+': return left + right;
    default: return left - right;
    }
}

double evaluate(std::string_view text, size_t level) {
    while (level < OPERATORS.size() && text.find(OPERATORS[level]) == std::string_view::npos) ++level;
    if (level == OPERATORS.size()) return NumberText::parse(text);

    // a op b op c groups as a op (b op c): split at every occurrence and fold from the right,
    // which keeps the recursion depth at the number of operator kinds.
    const char op = OPERATORS[level];
    std::vector<std::string_view> sides;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(op, start);
        sides.push_back(text.substr(start, at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    double value = evaluate(sides.back(), level + 1);
    for (size_t i = sides.size() - 1; i-- > 0;) value = apply(op, evaluate(sides[i], level + 1), value);
    return value;
}

// Placeholder replacement in one sweep. Every pass of the rule ("replace the placeholder at the
// first "{" and start again from the beginning") leaves the text before that "{" alone, and
// that text holds no brace; so the finished part only grows at its end, and the value put in
// is read next, ahead of the rest of the text. The text still to read is kept as a stack of
// pieces: the rest of the input at the bottom, each inserted value on top of what followed its
// placeholder. Each character is read once, so the work is linear in the length of the input
// and of the values inserted. The game state does not change during a replacement, so each
// variable is read once and its value shared by every piece that holds it.
class PlaceholderFiller {
public:
    explicit PlaceholderFiller(std::string_view input) : pending_(input.size()) {
        pieces_.push_back(Piece{input, 0, nextId_++});
    }

    std::string run() {
        while (true) {
            dropReadPieces();
            if (pieces_.empty()) return std::move(done_);
            Piece& top = pieces_.back();
            const size_t brace = top.text.find_first_of("{}", top.at);
            const size_t plain = (brace == std::string_view::npos ? top.text.size() : brace) - top.at;
            done_.append(top.text.substr(top.at, plain));
            top.at += plain;
            pending_ -= plain;
            if (brace == std::string_view::npos) continue;
            // A "}" before the next "{" names no placeholder: nothing more can be replaced.
            if (top.text[brace] == '}') return finished();
            if (!replaceAtTop()) return finished();
        }
    }

private:
    struct Piece {
        std::string_view text; // the input, or a value kept in values_
        size_t at;             // the next character to read
        uint64_t id;
    };
    // Where the reading stands: what is written, and the text still to read, given by the rest
    // of the top piece and by the piece under it (which, like all below it, does not move while
    // a piece lies on it).
    struct Position {
        size_t done = 0, depth = 0;
        uint64_t under = 0;
        size_t underAt = 0;
        std::string_view rest; // of the top piece
        bool sameAs(const Position& o) const {
            return done == o.done && depth == o.depth && under == o.under && underAt == o.underAt &&
                   rest.size() == o.rest.size() && rest == o.rest;
        }
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // The placeholder at the "{" at the top; false when the text is finished as it stands.
    bool replaceAtTop() {
        // The key runs from after the "{" to the first "}", which may lie in a piece below.
        size_t level = pieces_.size() - 1;
        size_t from = pieces_[level].at + 1;
        size_t close = pieces_[level].text.find('}', from);
        std::string_view key = pieces_[level].text.substr(from, close - from);
        if (close == std::string_view::npos) {
            spanningKey_.assign(key);
            do {
                if (level == 0) return false; // no "}" at all
                from = pieces_[--level].at;
                close = pieces_[level].text.find('}', from);
                spanningKey_.append(pieces_[level].text.substr(from, close - from));
            } while (close == std::string_view::npos);
            key = spanningKey_;
        }

        Position here{done_.size(), pieces_.size(), 0, 0, pieces_.back().text.substr(pieces_.back().at)};
        if (pieces_.size() > 1) {
            here.under = pieces_[pieces_.size() - 2].id;
            here.underAt = pieces_[pieces_.size() - 2].at;
        }
        if (revisits(here)) {
            log("the placeholder {" + std::string(key) + "} leads back to itself without end");
            return false;
        }
        const std::string_view value = valueOf(key);
        const size_t placeholderLength = key.size() + 2;
        if (done_.size() + pending_ - placeholderLength + value.size() > Utility::MAX_REPLACED_LENGTH) {
            log("the text would grow past " + std::to_string(Utility::MAX_REPLACED_LENGTH) + " characters");
            return false;
        }
        if (inserted_ + value.size() > Utility::MAX_INSERTED_LENGTH) {
            log("the values put in would pass " + std::to_string(Utility::MAX_INSERTED_LENGTH) + " characters");
            return false;
        }
        pieces_.resize(level + 1);
        pieces_.back().at = close + 1;
        pending_ -= placeholderLength;
        dropReadPieces();
        if (!value.empty()) {
            inserted_ += value.size();
            pending_ += value.size();
            pieces_.push_back(Piece{value, 0, nextId_++});
        }
        return true;
    }

    // The variable's text, read from the game state the first time it is asked for.
    std::string_view valueOf(std::string_view key) {
        auto it = values_.find(key);
        if (it == values_.end()) it = values_.emplace(std::string(key), placeholderValue(key)).first;
        return it->second;
    }

    // True when the reading stands where it stood before with nothing written in between: from
    // there it would go round for ever. Brent's cycle search: the position is compared with
    // one kept at step 1, 2, 4, 8, ..., which finds any loop within twice its start and length.
    // A comparison that reads far is paid for by the value it reads, which was put in whole.
    bool revisits(const Position& here) {
        if (kept_ && here.sameAs(*kept_)) return true;
        if (++steps_ == horizon_) {
            kept_ = here; // its rest lies in the input or a kept value, which outlive it
            horizon_ *= 2;
            steps_ = 0;
        }
        return false;
    }

    void dropReadPieces() {
        while (!pieces_.empty() && pieces_.back().at == pieces_.back().text.size()) pieces_.pop_back();
    }

    // The finished part and what is left to read, as the text stands.
    std::string finished() {
        for (size_t i = pieces_.size(); i-- > 0;) done_.append(pieces_[i].text.substr(pieces_[i].at));
        return std::move(done_);
    }

    static void log(const std::string& why) { runtime::core::Log::write("Utility.replaceText: stopped, " + why); }

    std::string done_;
    std::vector<Piece> pieces_;
    // Values by key; a node's text never moves, so pieces can point into it.
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> values_;
    std::string spanningKey_;
    size_t pending_;      // characters still to read, over all pieces
    size_t inserted_ = 0; // characters of every value put in so far
    uint64_t nextId_ = 1; // 0 is no piece
    std::optional<Position> kept_;
    uint64_t steps_ = 0, horizon_ = 1;
};

} // namespace

std::vector<std::string> Utility::split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string Utility::replaceText(std::string_view input) {
    if (input.find('{') == std::string_view::npos) return std::string(input);
    PlaceholderFiller filler(input);
    return filler.run();
}

double Utility::calculateValue(std::string_view text) { return resolveMathString(replaceText(text)); }

double Utility::resolveMathString(std::string_view text) { return evaluate(text, 0); }

} // namespace engine::core
