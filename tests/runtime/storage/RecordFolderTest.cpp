// Where records live and how record names become file names.
#include "runtime/storage/RecordFolder.h"

#include "runtime/ResetForTests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>

namespace runtime::storage {
namespace {

// Escaping works on bytes: "Ä" is two bytes in UTF-8 and becomes "%C3%84". Dots are escaped so
// that ".." cannot name the parent folder, and "%" itself is escaped so that a literal "%2F" in a
// name cannot collide with an escaped slash.
TEST(RecordFolderTest, FileNamesStayInsideTheFolder) {
    struct Case {
        std::string name, file;
    };
    for (const Case& c : {
             Case{"saveStatemarshwell", "saveStatemarshwell.json"},
             Case{"..", "%2E%2E.json"},
             Case{".", "%2E.json"},
             Case{"../../etc/passwd", "%2E%2E%2F%2E%2E%2Fetc%2Fpasswd.json"},
             Case{"a/b", "a%2Fb.json"},
             Case{"tab\there\nnew", "tab%09here%0Anew.json"},
             Case{"100%", "100%25.json"},
             Case{"Änderung", "%C3%84nderung.json"},
             Case{std::string("nul\0byte", 8), "nul%00byte.json"},
             Case{"under_score-dash", "under_score-dash.json"},
         }) {
        EXPECT_EQ(RecordFolder::fileNameFor(c.name), c.file) << c.name;
    }
}

// The two names share their first 300 characters and differ only after them, so a plain cut would
// give both the same file. The 5 added to the bound is the length of ".json".
TEST(RecordFolderTest, LongNamesAreCutButStayDistinct) {
    const std::string base(300, 'x');
    const std::string a = RecordFolder::fileNameFor(base + "a"), b = RecordFolder::fileNameFor(base + "b");
    EXPECT_NE(a, b);
    EXPECT_LE(a.size(), RecordFolder::MAX_ENCODED_LENGTH + 5);
    EXPECT_TRUE(a.ends_with(".json"));
    // A cut never splits an escape: every "%" is still followed by two hex digits.
    const std::string escaped = RecordFolder::fileNameFor(std::string(300, '/'));
    // The part before "~" is what remains of the encoded name. Each "/" takes three characters, so
    // a length not divisible by 3 would mean an escape was cut in two.
    const std::string body = escaped.substr(0, escaped.find('~'));
    ASSERT_EQ(body.size() % 3, 0u);
    for (size_t i = 0; i < body.size(); i += 3) EXPECT_EQ(body.substr(i, 3), "%2F");
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) names.insert(RecordFolder::fileNameFor(base + std::to_string(i)));
    EXPECT_EQ(names.size(), 50u);
}

// Changes variables of the whole test process, so it saves them before each test and puts them
// back afterwards.
class RecordFolderEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetForTests();
        // The values are copied, since a pointer from getenv may become invalid once the variable
        // is changed. nullopt keeps "not set" apart from "set but empty", so TearDown can restore
        // either.
        for (const char* n : NAMES)
            saved_.emplace_back(n, std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
    }
    void TearDown() override {
        for (auto& [n, v] : saved_)
            if (v)
                setenv(n, v->c_str(), 1);
            else
                unsetenv(n);
        resetForTests();
    }
    // A null value removes the variable, while "" sets it to an empty text; the cases below use
    // both.
    static void put(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    static constexpr const char* NAMES[] = {"MW_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(RecordFolderEnvTest, TheRunnersFolderComesFirstThenTheXdgFolderThenHome) {
    struct Case {
        const char *dataDir, *xdg, *home, *expected;
    };
    // MW_DATA_DIR is used as it stands, but the other two get a "marshwell" folder below them. An
    // empty MW_DATA_DIR counts as not set.
    for (const Case& c : {
             Case{"/tmp/run-data", "/xdg", "/home/p", "/tmp/run-data"},
             Case{nullptr, "/xdg", "/home/p", "/xdg/marshwell"},
             Case{"", "/xdg", "/home/p", "/xdg/marshwell"},
             // A relative XDG_DATA_HOME is not valid and is ignored.
             Case{nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/marshwell"},
             Case{nullptr, nullptr, "/home/p", "/home/p/.local/share/marshwell"},
         }) {
        put("MW_DATA_DIR", c.dataDir);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        // No reset happens between cases, so path() must follow the environment at each call and
        // not remember its first answer.
        EXPECT_EQ(RecordFolder::path(), std::filesystem::path(c.expected));
    }
    // The variables of the last case are still set here, so this also shows that the test folder
    // wins over them.
    RecordFolder::useForTests("/tmp/for-tests");
    EXPECT_EQ(RecordFolder::path(), std::filesystem::path("/tmp/for-tests"));
}

} // namespace
} // namespace runtime::storage
