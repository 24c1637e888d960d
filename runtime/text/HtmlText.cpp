/*
 * Turns loosely written tags into strictly nested Pango markup and gathers the same text without
 * tags alongside. Converter::run walks the input once: readTag and readEntity try to read at a '<'
 * or '&', and where they refuse, the byte becomes ordinary text. Text collects in run_ until a
 * tag, a line break or the end flushes it, escaped, into the markup, so flush() has to come before
 * anything else is appended there. A stack of open tags lets close() repair wrong nesting and lets
 * run() close what is left at the end.
 */
#include "runtime/text/HtmlText.h"

#include <glib.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace runtime::text {
namespace {

struct Attribute {
    std::string name;
    std::string value;
};

struct Tag {
    std::string name; // lower case
    bool closing = false;
    bool selfClosing = false;
    std::vector<Attribute> attributes;

    // With a repeated attribute the first one wins. The pointer is good only as long as the tag
    // is.
    const std::string* attribute(std::string_view n) const {
        for (const auto& a : attributes)
            if (a.name == n) return &a.value;
        return nullptr;
    }
};

std::string lower(std::string_view s) {
    std::string r(s);
    // The cast matters: std::tolower is undefined for negative values, which bytes of multi-byte
    // characters can be where char is signed.
    for (char& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isAlpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == ':' || c == '.';
}

void appendUtf8(std::string& out, gunichar c) {
    // g_unichar_to_utf8 asks for room for six bytes and writes no terminator, so its return value
    // gives the length.
    char buf[6];
    out.append(buf, size_t(g_unichar_to_utf8(c, buf)));
}

// Reads an entity at s[i] == '&'; on success `out` gets the decoded text and `end` the index
// after the ';'.
bool readEntity(std::string_view s, size_t i, std::string& out, size_t& end) {
    size_t semi = s.find(';', i + 1);
    // The ';' may be at most 12 bytes after the '&'. This keeps a lone '&' from swallowing text up
    // to some distant semicolon.
    if (semi == std::string_view::npos || semi - i > 12) return false;
    std::string_view name = s.substr(i + 1, semi - i - 1);
    end = semi + 1;
    if (name == "lt")
        out = "<";
    else if (name == "gt")
        out = ">";
    else if (name == "amp")
        out = "&";
    else if (name == "quot")
        out = "\"";
    else if (name == "apos")
        out = "'";
    else if (name == "nbsp")
        out = "\u00A0";
    else if (name.size() > 1 && name[0] == '#') {
        // For "&#x41;" the name is "#x41" and the digits are "41", read in base 16 as 65, which is
        // "A".
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t code = 0;
        auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
        // The whole of the digits must be used, so "&#12a;" is not an entity and stays as written.
        if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size()) return false;
        // g_unichar_validate refuses surrogates and values above 0x10FFFF but accepts 0, which
        // would end the C strings the text passes through.
        if (code == 0 || !g_unichar_validate(code)) return false;
        out.clear();
        appendUtf8(out, code);
    } else {
        return false;
    }
    return true;
}

// Decoded text is not scanned again: "&amp;lt;" gives "&lt;", not "<".
std::string decodeEntities(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        std::string dec;
        size_t end;
        if (s[i] == '&' && readEntity(s, i, dec, end)) {
            out += dec;
            i = end;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// Reads a tag at s[i] == '<'; false when the text there is no well-formed tag.
bool readTag(std::string_view s, size_t i, Tag& tag, size_t& end) {
    size_t n = s.size(), p = i + 1;
    if (p < n && s[p] == '/') {
        tag.closing = true;
        p++;
    }
    // A letter must follow at once, so the '<' in "a < b" or "<3" remains text.
    if (p >= n || !isAlpha(s[p])) return false;
    size_t nameStart = p;
    while (p < n && isNameChar(s[p])) p++;
    tag.name = lower(s.substr(nameStart, p - nameStart));
    while (true) {
        while (p < n && isSpace(s[p])) p++;
        // Input that ends inside a tag is no tag. The caller then drops the half-filled `tag` and
        // shows the '<' as text.
        if (p >= n) return false;
        if (s[p] == '>') {
            end = p + 1;
            return true;
        }
        if (s[p] == '/' && p + 1 < n && s[p + 1] == '>') {
            tag.selfClosing = true;
            end = p + 2;
            return true;
        }
        // Each round reads at least one name character or returns, so the loop ends.
        if (!isNameChar(s[p])) return false;
        size_t attrStart = p;
        while (p < n && isNameChar(s[p])) p++;
        // An attribute without '=' is kept with an empty value.
        Attribute a{lower(s.substr(attrStart, p - attrStart)), {}};
        while (p < n && isSpace(s[p])) p++;
        if (p < n && s[p] == '=') {
            p++;
            while (p < n && isSpace(s[p])) p++;
            if (p >= n) return false;
            if (s[p] == '"' || s[p] == '\'') {
                size_t close = s.find(s[p], p + 1);
                if (close == std::string_view::npos) return false;
                a.value = decodeEntities(s.substr(p + 1, close - p - 1));
                p = close + 1;
            } else {
                // An unquoted value runs to the next space or '>', so slashes in it belong to it.
                size_t valueStart = p;
                while (p < n && !isSpace(s[p]) && s[p] != '>') p++;
                a.value = decodeEntities(s.substr(valueStart, p - valueStart));
            }
        }
        tag.attributes.push_back(std::move(a));
    }
}

std::string escape(std::string_view s) {
    // Quotes are escaped too, which lets fontSpan put the result inside a quoted attribute.
    gchar* e = g_markup_escape_text(s.data(), gssize(s.size()));
    std::string r(e);
    g_free(e);
    return r;
}

// Accepts just '#' and six hex digits, such as "#ff8800". The value goes into the markup
// unescaped, and Pango rejects a whole markup string over one colour it cannot read.
bool isHexColor(const std::string& v) {
    if (v.size() != 7 || v[0] != '#') return false;
    for (size_t i = 1; i < 7; i++)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    return true;
}

// The <span> of a <font> tag; attributes with unusable values are left out.
std::string fontSpan(const Tag& tag) {
    std::string span = "<span";
    if (const std::string* color = tag.attribute("color"); color && isHexColor(*color))
        span += " foreground=\"" + *color + "\"";
    if (const std::string* size = tag.attribute("size")) {
        double px = 0;
        auto [p, ec] = std::from_chars(size->data(), size->data() + size->size(), px);
        // Pango sizes are in 1024ths of a point; a point is a pixel in the text contexts.
        if (ec == std::errc() && p == size->data() + size->size() && px > 0 && px < 10000)
            span += " size=\"" + std::to_string(std::lround(px * 1024)) + "\"";
    }
    if (const std::string* face = tag.attribute("face"); face && !face->empty())
        span += " font_family=\"" + escape(*face) + "\"";
    // A <font> with no usable attribute still gives "<span>", so its "</span>" has a partner.
    return span + ">";
}

// Good for one run(), which moves the result out; convert() makes a new one for each call.
class Converter {
public:
    explicit Converter(bool multiline) : multiline_(multiline) {}

    HtmlText::Converted run(std::string_view html) {
        for (size_t i = 0; i < html.size();) {
            size_t end;
            if (html[i] == '<') {
                Tag tag;
                if (readTag(html, i, tag, end)) {
                    handle(tag);
                    i = end;
                    continue;
                }
            } else if (html[i] == '&') {
                std::string decoded;
                if (readEntity(html, i, decoded, end)) {
                    text(decoded);
                    i = end;
                    continue;
                }
            }
            // Multi-byte characters arrive here a byte at a time. They are whole again in run_
            // before escape() sees them, since a '<' or '&' byte cannot occur inside one.
            text(std::string_view(&html[i], 1));
            i++;
        }
        flush();
        while (!open_.empty()) {
            out_.markup += open_.back().close;
            open_.pop_back();
        }
        // A paragraph break still pending here is dropped, so "<p>a</p>" leaves no empty last
        // line.
        return std::move(out_);
    }

private:
    struct Open {
        std::string name, open, close;
    };

    void text(std::string_view t) {
        // A closed paragraph starts a new line only once more text comes.
        if (pendingBreak_) paragraphBreak();
        run_ += t;
        out_.plain += t;
    }

    // Escapes the text gathered since the last tag into the markup.
    void flush() {
        if (run_.empty()) return;
        out_.markup += escape(run_);
        run_.clear();
    }

    void lineBreak() {
        if (!multiline_) return;
        flush();
        out_.markup += '\n';
        out_.plain += '\n';
    }

    void paragraphBreak() {
        pendingBreak_ = false;
        // Breaks only if there is text and it does not already end in a newline:
        // "<p>a</p><p>b</p>" gives "a\nb", with nothing before the "a".
        if (!out_.plain.empty() && out_.plain.back() != '\n') lineBreak();
    }

    void handle(const Tag& tag) {
        flush();
        if (tag.name == "br") {
            if (!tag.closing) {
                // The paragraph's own break comes first, then the one of the <br>: "<p>a</p><br>b"
                // gives "a\n\nb".
                if (pendingBreak_) paragraphBreak();
                lineBreak();
            }
            return;
        }
        bool known = tag.name == "b" || tag.name == "i" || tag.name == "u" || tag.name == "font" || tag.name == "p";
        if (!known) return;
        if (tag.closing) {
            close(tag.name);
            return;
        }
        if (tag.name == "p") {
            paragraphBreak();
            if (const std::string* a = tag.attribute("align"); a && !out_.align) out_.align = textAlignFromName(*a);
            if (tag.selfClosing)
                pendingBreak_ = true;
            else
                open_.push_back({"p", "", ""});
            return;
        }
        if (tag.selfClosing) return;
        Open o{tag.name, tag.name == "font" ? fontSpan(tag) : "<" + tag.name + ">",
               tag.name == "font" ? "</span>" : "</" + tag.name + ">"};
        out_.markup += o.open;
        open_.push_back(std::move(o));
    }

    // Closes the innermost open tag of that name; tags opened inside it are closed with it and
    // opened again after it, so markup stays nested.
    void close(const std::string& name) {
        // Ends one past the innermost match, so open_[k - 1] is the tag to close and 0 means there
        // is none.
        size_t k = open_.size();
        while (k > 0 && open_[k - 1].name != name) k--;
        if (k == 0) return;
        // For "<b><i>x</b>y" this holds the <i>. The markup gets "</i></b>", then "<i>" again, and
        // ends as "<b><i>x</i></b><i>y</i>".
        std::vector<Open> inner(open_.begin() + long(k), open_.end());
        for (size_t j = open_.size(); j-- > k - 1;) out_.markup += open_[j].close;
        open_.resize(k - 1);
        if (name == "p") pendingBreak_ = true;
        for (auto& o : inner) {
            out_.markup += o.open;
            open_.push_back(std::move(o));
        }
    }

    bool multiline_;
    bool pendingBreak_ = false;
    // Innermost last. A "p" entry has empty markup, as it only pairs a closing tag with its
    // opening one.
    std::vector<Open> open_;
    std::string run_;
    HtmlText::Converted out_;
};

} // namespace

HtmlText::Converted HtmlText::convert(std::string_view html, bool multiline) { return Converter(multiline).run(html); }

} // namespace runtime::text
