#pragma once
// An address in the one form that two spellings of the same address share, for comparing
// them: the scheme and the host in lower case, no default port, "/" for an empty path of a web
// address, percent escapes with upper-case digits (and none for letters, digits and "-._~"),
// characters that need one escaped, and no fragment (it names a place within the same page).
// A text that is no absolute address stays as it is.
#include <string>
#include <string_view>

namespace host::gamewrapper {

class NormalisedURL {
public:
    static std::string of(std::string_view address);
    static bool same(std::string_view a, std::string_view b) { return of(a) == of(b); }
};

} // namespace host::gamewrapper
