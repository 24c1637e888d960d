/*
 * Works on single bytes, so a character of several UTF-8 bytes becomes one escape for each byte.
 */
#include "host/gamewrapper/PercentEncoding.h"

namespace host::gamewrapper {

std::string PercentEncoding::encode(std::string_view text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            // The high four bits come first: a space, 0x20, becomes %20.
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

} // namespace host::gamewrapper
