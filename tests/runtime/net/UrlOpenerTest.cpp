// Opening links: only web addresses reach the browser, and the browser helper receives the
// address as one argument, never through a shell.
#include "runtime/net/XdgUrlOpener.h"
#include "tests/support/RecordingUrlOpener.h"

#include "runtime/ResetForTests.h"
#include "runtime/clock/Loop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace runtime::net {
namespace {

namespace fs = std::filesystem;

// Tests opening links at two levels. With a recording opener installed as the current one, it
// checks which addresses pass the scheme and form check and how a refusal comes back. With
// XdgUrlOpener it runs small shell scripts in place of the browser helper; they write what they
// received into files next to themselves, which the test reads once the child has been collected.
// The child is collected either by collectChildren or by a turn of the loop.
class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override { resetForTests(); }
    void TearDown() override { resetForTests(); }
    // Returns the whole file byte for byte; a file that does not exist gives an empty string, so a
    // helper that never ran fails the comparison.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(UrlOpenerTest, OnlyHttpAndHttpsAddressesReachTheOpener) {
    struct Case {
        const char* url;
        bool opens;
    };
    auto opener = std::make_shared<RecordingUrlOpener>();
    UrlOpener::setCurrent(opener);
    std::vector<std::string> expected;
    for (const Case& c : {
             // The scheme counts in any letter case, but it needs both slashes and a host after
             // them. A leading space or a line break inside is enough for a refusal.
             Case{"https://www.example.com/games/?game=marshwell&site=", true},
             Case{"http://example.com", true},
             Case{"HTTPS://EXAMPLE.COM/", true},
             Case{"file:///etc/passwd", false},
             Case{"javascript:alert(1)", false},
             Case{"JavaScript:alert(1)", false},
             Case{"data:text/html,<script>x</script>", false},
             Case{"mailto:someone@example.com", false},
             Case{"ftp://example.com/file", false},
             Case{"nookdetails://1234", false},
             Case{"www.example.com", false},
             Case{"", false},
             Case{" https://example.com", false},
             Case{"http:/example.com", false},
             Case{"https://", false},
             Case{"https://example.com/\nsecond line", false},
         }) {
        OpenResult r = UrlOpener::current().open(c.url);
        EXPECT_EQ(r.opened, c.opens) << c.url;
        EXPECT_EQ(r.refusal.empty(), c.opens) << c.url;
        // Kept in order, so the comparison after the loop shows both that no refused address got
        // through and that the others arrived unchanged, capitals included.
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(opener->opened(), expected);
}

TEST_F(UrlOpenerTest, ARefusingOpenerIsReportedToTheCaller) {
    auto opener = std::make_shared<RecordingUrlOpener>();
    // The address used below is a valid one, so the refusal can only come from the opener itself.
    opener->refuseAll("no browser on this device");
    UrlOpener::setCurrent(opener);
    OpenResult r = UrlOpener::current().open("https://example.com");
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.refusal, "no browser on this device");
}

TEST_F(UrlOpenerTest, TheBrowserHelperGetsTheAddressAsItsOnlyArgumentAndNoShellSeesIt) {
    testing::TempFolder dir;
    const fs::path helper = dir / "fake-xdg-open";
    // The script writes its argument count and its first argument to files named after its own
    // path. printf '%s' adds no line end, so the address can be compared exactly.
    std::ofstream(helper) << "#!/bin/sh\nprintf '%s' \"$#\" > \"$0.count\"\nprintf '%s' \"$1\" > \"$0.arg\"\n";
    ::chmod(helper.c_str(), 0755);
    const fs::path witness = dir / "PWNED";
    // Command substitution, backticks, semicolon, quotes, pipe and redirection all appear here. A
    // shell reading this would create the witness file, and splitting at the spaces would raise
    // the argument count above 1.
    const std::string url = "https://example.com/?a=$(touch " + witness.string() + ")&b=`touch " + witness.string() +
                            "`;touch " + witness.string() + " 'q' \"d\" | x > y";
    XdgUrlOpener opener(helper.string());
    OpenResult r = opener.open(url);
    ASSERT_TRUE(r.opened) << r.refusal;
    // Waits for the helper to end; its files are complete only then.
    opener.collectChildren(true);
    EXPECT_EQ(opener.runningChildren(), 0u);
    EXPECT_EQ(read(dir / "fake-xdg-open.count"), "1");
    EXPECT_EQ(read(dir / "fake-xdg-open.arg"), url);
    EXPECT_FALSE(fs::exists(witness));
}

TEST_F(UrlOpenerTest, TheBrowserHelperInheritsNoDescriptorOfTheGame) {
    testing::TempFolder dir;
    const fs::path helper = dir / "list-fds";
    // $$ is the process id of the shell, so the listing shows what the helper process was given.
    std::ofstream(helper) << "#!/bin/sh\nls /proc/$$/fd > \"$0.fds\"\n";
    ::chmod(helper.c_str(), 0755);
    // A descriptor left open across exec, as a socket of a web transfer may be, at a number
    // the shell itself does not use.
    const int original = ::open("/dev/null", O_RDONLY);
    // F_DUPFD returns the lowest free number from 50 upwards, and the copy has close-on-exec off.
    // It would therefore survive into the helper unless the opener keeps it out.
    const int leaked = ::fcntl(original, F_DUPFD, 50);
    ::close(original);
    ASSERT_GE(leaked, 50);
    XdgUrlOpener opener(helper.string());
    ASSERT_TRUE(opener.open("https://example.com").opened);
    opener.collectChildren(true);
    std::istringstream fds(read(dir / "list-fds.fds"));
    std::set<int> open;
    for (int fd; fds >> fd;) open.insert(fd);
    // The three standard streams must still be there; closing everything would let the helper's
    // next opened file take one of their numbers.
    EXPECT_TRUE(open.count(0) && open.count(1) && open.count(2));
    EXPECT_FALSE(open.count(leaked)) << "descriptor " << leaked << " reached the helper";
    ::close(leaked);
}

TEST_F(UrlOpenerTest, FinishedHelpersAreCollectedByTheLoop) {
    testing::TempFolder dir;
    const fs::path helper = dir / "quick";
    std::ofstream(helper) << "#!/bin/sh\nexit 0\n";
    ::chmod(helper.c_str(), 0755);
    XdgUrlOpener opener(helper.string());
    ASSERT_TRUE(opener.open("https://example.com").opened);
    // Wait for the helper to end without collecting it; collecting is the loop's job.
    siginfo_t info{};
    // WNOWAIT leaves the ended child waitable. Without it this call would reap the child and leave
    // the opener nothing to collect.
    ASSERT_EQ(::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT), 0);
    EXPECT_EQ(opener.runningChildren(), 1u);
    // Advancing by 0 is enough: collecting depends on the loop turning, not on time passing.
    clock::Loop::instance().advance(0);
    EXPECT_EQ(opener.runningChildren(), 0u);
}

TEST_F(UrlOpenerTest, AMissingHelperIsARefusal) {
    XdgUrlOpener opener("/nonexistent/xdg-open");
    OpenResult r = opener.open("https://example.com");
    EXPECT_FALSE(r.opened);
    EXPECT_NE(r.refusal.find("/nonexistent/xdg-open"), std::string::npos);
    // A program that cannot be started must leave no child behind in the count.
    EXPECT_EQ(opener.runningChildren(), 0u);
}

} // namespace
} // namespace runtime::net
