/*
 * Brings an address to one spelling, so that two can be compared as text. The address is split by
 * GLib, its scheme and host are lowered, path and query go through escapesNormalised, and the
 * parts are joined again without the fragment. An address that cannot be parsed comes back
 * unchanged.
 */
#include "host/gamewrapper/NormalisedURL.h"

#include <glib.h>

#include <cctype>
#include <cstring>

namespace host::gamewrapper {
namespace {

bool unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// Characters an address holds as they are: the reserved ones keep their meaning.
bool keptAsIs(unsigned char c) { return unreserved(c) || std::strchr("!$&'()*+,;=:@/?[]", c) != nullptr; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string escapesNormalised(const char* part) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    if (!part) return out;
    for (const char* p = part; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        // hexValue gives -1 for the closing zero too, and p[1] is tested before p[2], so a "%" at
        // the end reads nothing beyond the text.
        if (c == '%' && hexValue(p[1]) >= 0 && hexValue(p[2]) >= 0) {
            auto value = static_cast<unsigned char>(hexValue(p[1]) * 16 + hexValue(p[2]));
            p += 2;
            // "%7e" is 7 * 16 + 14 = 126, the unreserved "~", and is written plainly. "%2f" is 47,
            // a reserved "/", and stays escaped as "%2F", since decoding it would change the
            // path's meaning.
            if (unreserved(value)) {
                out += char(value);
                continue;
            }
            c = value;
        } else if (keptAsIs(c)) {
            out += char(c);
            continue;
        }
        // Reached by escapes that must stay and by raw characters that need one: a space, 32,
        // becomes "%20", and a "%" without two hex digits becomes "%25".
        out += '%';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

std::string NormalisedURL::of(std::string_view address) {
    std::string text(address);
    // Parsed with the default port of its scheme filled in, which joining leaves out again.
    GUri* uri = g_uri_parse(text.c_str(), GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE), nullptr);
    if (!uri) return text;
    gchar* scheme = g_ascii_strdown(g_uri_get_scheme(uri), -1);
    const char* host = g_uri_get_host(uri);
    // An address may have no host, and the null is passed on to the join.
    gchar* lowHost = host ? g_ascii_strdown(host, -1) : nullptr;
    std::string path = escapesNormalised(g_uri_get_path(uri));
    const char* query = g_uri_get_query(uri);
    std::string normalQuery = escapesNormalised(query);
    const auto flags = GUriFlags(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE);
    // A missing query stays null while an empty one stays empty, so "page" and "page?" remain
    // different.
    gchar* joined = g_uri_join(flags, scheme, g_uri_get_userinfo(uri), lowHost, g_uri_get_port(uri), path.c_str(),
                               query ? normalQuery.c_str() : nullptr, nullptr);
    std::string out = joined ? joined : text;
    g_free(joined);
    g_free(lowHost);
    g_free(scheme);
    g_uri_unref(uri);
    return out;
}

} // namespace host::gamewrapper
