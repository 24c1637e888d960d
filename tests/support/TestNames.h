#pragma once
// Names of parameterised test cases made from the texts they test: the same in every build,
// readable, and within gtest's letters, digits and "_". Each character that is no letter or
// digit is spelled as a word ("0x10" stays, "-1.5" becomes "Minus1Dot5", " " becomes "_");
// a text too long for a name keeps its start and gets a hash of the whole text, so two long
// texts with the same start still get two names.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace testnames {

inline std::string readableName(std::string_view text) {
    if (text.empty()) return "Empty";
    std::string name;
    for (unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_') {
            name += char(c);
            continue;
        }
        switch (c) {
        case ' ': name += '_'; break;
        case '\t': name += "Tab"; break;
        case '\n': name += "Newline"; break;
        case '\r': name += "Return"; break;
        case '.': name += "Dot"; break;
        case ',': name += "Comma"; break;
        case '+': name += "Plus"; break;
        case '-': name += "Minus"; break;
        case '*': name += "Times"; break;
        case '/': name += "Over"; break;
        case ':': name += "Colon"; break;
        case '{': name += "Open"; break;
        case '}': name += "Close"; break;
        case '"': name += "Quote"; break;
        default: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "X%02X", unsigned(c));
            name += hex;
        }
        }
    }
    constexpr size_t MAX = 48, KEPT = 38;
    if (name.size() <= MAX) return name;
    uint32_t hash = 2166136261u; // FNV-1a of the whole text
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    char tail[16];
    std::snprintf(tail, sizeof tail, "_%08X", unsigned(hash));
    return name.substr(0, KEPT) + tail;
}

// A name generator for suites whose parameter has a `text` member to name the case by.
struct NameByText {
    template <class Info>
    std::string operator()(const Info& info) const {
        return readableName(info.param.text);
    }
};

} // namespace testnames
