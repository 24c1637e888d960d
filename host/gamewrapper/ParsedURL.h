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

    // The address put back together; "null" stands for a missing protocol.
    std::string joined() const { return protocol.value_or("null") + "://" + rest; }
    bool operator==(const ParsedURL&) const = default;
};

} // namespace host::gamewrapper
