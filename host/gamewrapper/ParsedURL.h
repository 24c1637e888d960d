#pragma once
// An address split at its first "://": the protocol before it (none when the text holds no
// "://") and the rest after it. Link handlers put an address back together as protocol, "://"
// and rest.
#include <optional>
#include <string>

namespace host::gamewrapper {

struct ParsedURL {
    std::optional<std::string> protocol;
    std::string rest;

    // Split at the first "://": what comes before it is the protocol, everything after it
    // (further "://" included) the rest; without "://" no protocol and the whole text.
    static ParsedURL parse(const std::string& text) {
        size_t at = text.find("://");
        if (at == std::string::npos) return {std::nullopt, text};
        return {text.substr(0, at), text.substr(at + 3)};
    }
    // The address put back together; "null" stands for a missing protocol.
    std::string joined() const { return protocol.value_or("null") + "://" + rest; }
    bool operator==(const ParsedURL&) const = default;
};

} // namespace host::gamewrapper
