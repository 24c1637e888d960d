/*
 * Converts between a JSON record and its text, with the same size and depth limits both ways.
 * read() first scans for numbers beyond a double's range, replaces them by 0 and notes their
 * positions. The parser then feeds its events to Builder, which puts infinities back at those
 * positions. write() spells infinities as overflowing literals, which the same scan catches on the
 * next read. The scan and Builder must count numbers alike, or an infinity would land on the wrong
 * one.
 */
#include "runtime/storage/RecordText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <vector>

namespace runtime::storage {
namespace {

using json = nlohmann::json;

// A number of the text too large for a double, by its place among the text's numbers.
struct Overflow {
    // Counts from 0 over all numbers, also those in range: in [7, 1e400] the overflow has ordinal
    // 1.
    size_t ordinal;
    bool negative;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view t) {
    size_t i = 0;
    const size_t n = t.size();
    auto digits = [&] {
        const size_t from = i;
        while (i < n && isDigit(t[i])) ++i;
        return i > from;
    };
    if (i < n && t[i] == '-') ++i;
    // A leading 0 stands alone: for 012 the scan stops at the 1 and the final length check fails.
    if (i < n && t[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < n && t[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

// strtod_l returns an infinity on overflow only. 1e400 gives true; 1e308 gives false, and so does
// 1e-400, which is merely too small.
bool tooLargeForADouble(std::string_view literal) {
    // The C locale: the device's locale may use another decimal mark.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string text(literal);
    return std::isinf(strtod_l(text.c_str(), nullptr, cLocale));
}

// The parser refuses numbers out of a double's range outright. Each one is found here, in the
// order the parser meets numbers, and replaced by 0 in `rewritten`, so that the builder can put
// the infinity in its place. Strings are skipped; a text without such numbers is not copied.
std::vector<Overflow> findOverflows(std::string_view text, std::string& rewritten) {
    // For [1, -1e400, 2] the result is the single entry {1, true} and `rewritten` is [1, 0, 2].
    // `copiedUpTo` marks how much of the text has been carried over.
    std::vector<Overflow> found;
    size_t ordinal = 0, copiedUpTo = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            // A backslash takes the next character along, so an escaped quote does not end the
            // string. An unterminated string moves `i` past the end, which stops the outer loop
            // and leaves the error to the parser.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        // Takes the longest run of number characters, well formed or not. strchr also matches the
        // terminating NUL, but read() has refused NUL bytes before this.
        size_t end = i;
        while (end < text.size() && (isDigit(text[end]) || std::strchr("+-.eE", text[end]))) ++end;
        const std::string_view literal = text.substr(i, end - i);
        // A malformed run such as 1e400.5 stays in the text, so that the parser rejects it instead
        // of reading a 0.
        if (isJsonNumber(literal) && tooLargeForADouble(literal)) {
            found.push_back({ordinal, literal.front() == '-'});
            rewritten.append(text.substr(copiedUpTo, i - copiedUpTo));
            rewritten += '0';
            copiedUpTo = end;
        }
        ++ordinal;
        i = end;
    }
    if (!found.empty()) rewritten.append(text.substr(copiedUpTo));
    return found;
}

// Builds the value from the parser's events without recursion, refusing containers deeper than
// MAX_DEPTH and putting the infinities where the overflowing numbers stood.
class Builder {
public:
    Builder(json& root, const std::vector<Overflow>& overflows) : root_(root), overflows_(overflows) {}

    bool null() { return put(nullptr); }
    bool boolean(bool b) { return put(b); }
    bool number_integer(json::number_integer_t v) { return number(v); }
    // A replaced literal is a plain 0 and arrives here, not in number_float(), so integers must go
    // through number() too.
    bool number_unsigned(json::number_unsigned_t v) { return number(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return number(v); }
    bool string(json::string_t& s) { return put(std::move(s)); }
    // JSON text has no binary values; the parser's interface asks for this method all the same.
    bool binary(json::binary_t& b) { return put(json::binary(std::move(b))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    // Kept until the value arrives. Keys of a nested object may overwrite it, since place() has
    // used the outer key by then.
    bool key(json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception& e) {
        error_ = e.what();
        return false;
    }

    // Tells a stop by open() from a syntax error: the parser does not call parse_error() when a
    // handler returns false, so error() is empty then.
    bool tooDeep() const { return tooDeep_; }
    const std::string& error() const { return error_; }

private:
    template <class T>
    bool number(T v) {
        const size_t ordinal = numbers_++;
        // The overflows are in ascending order, so a single index is enough.
        if (nextOverflow_ < overflows_.size() && overflows_[nextOverflow_].ordinal == ordinal)
            return put(overflows_[nextOverflow_++].negative ? -INFINITY : INFINITY);
        return put(v);
    }
    // Returns the spot where the value landed, which open() keeps on the stack. That address holds
    // because new values go into the innermost open container, so a parent's storage does not move
    // while its child is open.
    json& place(json v) {
        if (stack_.empty()) return root_ = std::move(v);
        json& top = *stack_.back();
        if (top.is_array()) {
            top.push_back(std::move(v));
            return top.back();
        }
        // A repeated key replaces the earlier value.
        return top[key_] = std::move(v);
    }
    bool put(json v) {
        place(std::move(v));
        return true;
    }
    bool open(json container) {
        // With 16 containers open, the seventeenth is refused, even an empty one.
        if (stack_.size() >= size_t(RecordText::MAX_DEPTH)) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(&place(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    json& root_;
    const std::vector<Overflow>& overflows_;
    size_t nextOverflow_ = 0, numbers_ = 0;
    std::vector<json*> stack_;
    std::string key_, error_;
    bool tooDeep_ = false;
};

std::string depthLimit() { return "it nests deeper than " + std::to_string(RecordText::MAX_DEPTH) + " levels"; }

// Appends `v` to `out`; false when it nests deeper than MAX_DEPTH.
bool writeValue(const json& v, int depth, std::string& out) {
    // Texts that are no valid UTF-8 are written with replacement characters rather than lost.
    const auto replace = json::error_handler_t::replace;
    switch (v.type()) {
    case json::value_t::object:
    case json::value_t::array: {
        // The root has depth 0, so depths 0 to 15 pass: the same 16 levels that Builder accepts.
        // The limit also bounds the recursion.
        if (depth >= RecordText::MAX_DEPTH) return false;
        const bool object = v.is_object();
        if (v.empty()) {
            out += object ? "{}" : "[]";
            return true;
        }
        out += object ? '{' : '[';
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it != v.begin()) out += ',';
            out += '\n';
            // Children sit one tab deeper than their container: a key of the root gets one tab,
            // the root's closing brace none.
            out.append(size_t(depth) + 1, '\t');
            // Dumping the key as a JSON string supplies its quotes and escapes.
            if (object) out += json(it.key()).dump(-1, ' ', false, replace) + ": ";
            if (!writeValue(*it, depth + 1, out)) return false;
        }
        out += '\n';
        out.append(size_t(depth), '\t');
        out += object ? '}' : ']';
        return true;
    }
    case json::value_t::number_float:
        // dump() would write an infinity as null, and the value would be lost.
        if (std::isinf(v.get<double>())) {
            out += v.get<double>() > 0 ? "1e999" : "-1e999";
            return true;
        }
        break;
    default: break;
    }
    out += v.dump(-1, ' ', false, replace);
    return true;
}

} // namespace

core::Result<json> RecordText::read(std::string_view text) {
    using core::Failure;
    if (text.size() > MAX_BYTES) return Failure{"it is larger than " + std::to_string(MAX_BYTES) + " bytes"};
    if (std::memchr(text.data(), '\0', text.size())) return Failure{"it holds a NUL byte"};
    std::string rewritten;
    const std::vector<Overflow> overflows = findOverflows(text, rewritten);
    const std::string_view parsed = overflows.empty() ? text : std::string_view(rewritten);
    json value;
    Builder builder(value, overflows);
    if (!json::sax_parse(parsed.begin(), parsed.end(), &builder))
        return Failure{builder.tooDeep() ? depthLimit() : "it is no JSON text (" + builder.error() + ")"};
    // Texts such as 5 or [1] parse well but are no record.
    if (!value.is_object()) return Failure{"it holds no JSON object"};
    return value;
}

core::Result<std::string> RecordText::write(const json& record) {
    std::string text;
    if (!writeValue(record, 0, text)) return core::Failure{depthLimit()};
    text += '\n';
    // Includes the final newline, as the check in read() will; exactly MAX_BYTES passes both.
    if (text.size() > MAX_BYTES)
        return core::Failure{"it would be larger than " + std::to_string(MAX_BYTES) + " bytes"};
    return text;
}

} // namespace runtime::storage
