#pragma once
// The store page of another app of the maker, found by the app's package name.
#include <string>

namespace host::gamewrapper {

struct DirectLink {
    std::string packageName;
    std::string url;
    bool operator==(const DirectLink&) const = default;
};

} // namespace host::gamewrapper
