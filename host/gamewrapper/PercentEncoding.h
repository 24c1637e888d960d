#pragma once
// Percent-encoding of a text that goes into an address (a query value, a path piece): every
// byte outside the unreserved characters (letters, digits, "-", ".", "_", "~") becomes %XX,
// so text from a remote page cannot change what the address means.
#include <string>
#include <string_view>

namespace host::gamewrapper {

class PercentEncoding {
public:
    static std::string encode(std::string_view text);
};

} // namespace host::gamewrapper
