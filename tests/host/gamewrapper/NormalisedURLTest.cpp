// Addresses in their one comparable form: spellings of the same address meet, different ones
// stay apart, and what is no address is kept as it is.
#include "host/gamewrapper/NormalisedURL.h"

#include <gtest/gtest.h>

namespace host::gamewrapper {
namespace {

// Two addresses and whether they count as one. The name becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores.
struct Spelling {
    const char* name;
    const char* a;
    const char* b;
    bool same;
};
void PrintTo(const Spelling& c, std::ostream* os) { *os << c.name; }

class NormalisedURLTest : public ::testing::TestWithParam<Spelling> {};

TEST_P(NormalisedURLTest, SpellingsOfOneAddressMeet) {
    const Spelling& s = GetParam();
    // On failure the message shows both normalised forms, which tells which part was changed or
    // left alone.
    EXPECT_EQ(NormalisedURL::same(s.a, s.b), s.same) << NormalisedURL::of(s.a) << " / " << NormalisedURL::of(s.b);
}

// Pairs that must meet stand beside near misses that must not. Port 80 disappears under http but
// 8080 stays; "%7E" becomes "~", yet "%2F" is kept escaped, because a decoded slash would divide
// the path differently. A fragment is ignored while a query counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalisedURLTest,
    ::testing::Values(
        Spelling{"SchemeAndHostCase", "HTTPS://WWW.Example.com/Selector/index.html",
                 "https://www.example.com/Selector/index.html", true},
        Spelling{"PathCaseCounts", "https://example.com/a.html", "https://example.com/A.html", false},
        Spelling{"DefaultPort", "http://example.com:80/a", "http://example.com/a", true},
        Spelling{"DefaultPortOfHttps", "https://example.com:443/a", "https://example.com/a", true},
        Spelling{"OtherPortCounts", "http://example.com:8080/a", "http://example.com/a", false},
        Spelling{"EmptyPath", "https://example.com", "https://example.com/", true},
        Spelling{"Fragment", "https://example.com/index.html#top", "https://example.com/index.html", true},
        Spelling{"QueryCounts", "https://example.com/index.html?x=1", "https://example.com/index.html", false},
        Spelling{"EscapeDigitsCase", "https://example.com/a%2fb", "https://example.com/a%2Fb", true},
        Spelling{"EscapedLetter", "https://example.com/%7Euser", "https://example.com/~user", true},
        Spelling{"EscapedSlashIsNoSlash", "https://example.com/a%2Fb", "https://example.com/a/b", false},
        Spelling{"SpaceInAFilePath", "file:///tmp/more games/index.html", "file:///tmp/more%20games/index.html", true},
        Spelling{"OtherScheme", "amazon://com.pellory.quietmeadow", "https://com.pellory.quietmeadow", false},
        Spelling{"NoAddress", "index.html", "index.html", true},
        Spelling{"NoAddressIsNoPage", "index.html", "https://example.com/index.html", false}),
    [](const ::testing::TestParamInfo<Spelling>& info) { return std::string(info.param.name); });

TEST(NormalisedURLForm, IsTheAddressItselfWhereNothingNeedsChanging) {
    // Checks the form itself: same() would still hold if both sides were altered in the same wrong
    // way.
    EXPECT_EQ(NormalisedURL::of("https://www.pellory-games.example/selector/nook/index.html"),
              "https://www.pellory-games.example/selector/nook/index.html");
    // Text without a scheme comes back untouched, spaces included, so it equals only the same
    // text. That is why "index.html" matches itself but not the full address ending in it.
    EXPECT_EQ(NormalisedURL::of("not an address at all"), "not an address at all");
}

} // namespace
} // namespace host::gamewrapper
