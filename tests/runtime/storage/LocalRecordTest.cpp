// Local records: reading, atomic saving, and what happens to files that cannot be read.
#include "runtime/storage/LocalRecord.h"

#include "runtime/ResetForTests.h"
#include "runtime/core/Log.h"
#include "runtime/storage/RecordFolder.h"
#include "runtime/storage/RecordText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace runtime::storage {
namespace {

namespace fs = std::filesystem;
using core::Log;

// Gives each test its own records folder. gtest builds a new fixture object for every test, so
// files never carry over between tests, but they do carry over between the rounds of a loop inside
// one test. Tests with such loops therefore clear or rewrite the state themselves.
class LocalRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetForTests();
        // The "records" subfolder is named but not created, which lets a test see whether opening
        // a record creates it. Keeping it below the temporary folder also leaves room beside it
        // for siblings such as "blocked" and "elsewhere".
        RecordFolder::useForTests(folder_.path() / "records");
    }
    void TearDown() override { resetForTests(); }
    fs::path recordsDir() const { return folder_.path() / "records"; }
    // Always computed from the fixture's own folder, so it keeps pointing there even after a test
    // has sent RecordFolder somewhere else.
    fs::path fileOf(const std::string& name) const { return recordsDir() / RecordFolder::fileNameFor(name); }
    void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // the file closed before a test opens the record. Binary mode keeps line ends and NUL
        // bytes as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    // A missing file yields an empty string, the same as an empty file, so tests that care about
    // the difference check existence or count files as well.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Files in the records folder other than the record files themselves.
    std::vector<fs::path> otherFiles() const {
        std::vector<fs::path> out;
        // Iterating over a folder that does not exist would throw, and several tests ask before
        // anything has been saved.
        if (!fs::exists(recordsDir())) return out;
        // extension() looks at the last dot only: "r.json.corrupt-1" has the extension
        // ".corrupt-1" and is listed, while "r.json" is skipped.
        for (auto& e : fs::directory_iterator(recordsDir()))
            if (e.path().extension() != ".json") out.push_back(e.path());
        return out;
    }
    static bool logHas(const std::string& part) {
        for (auto& l : Log::lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    testing::TempFolder folder_;
};

TEST_F(LocalRecordTest, AnAbsentRecordOpensEmptyAndTheFirstFlushCreatesItsFolderAndFile) {
    auto r = LocalRecord::open("saveStatemarshwell");
    EXPECT_TRUE(r->data().empty());
    EXPECT_EQ(r->find("highestSceneReached"), nullptr);
    EXPECT_FALSE(fs::exists(recordsDir())); // reading creates nothing
    r->set("highestSceneReached", 3);
    ASSERT_TRUE(r->flush());
    EXPECT_EQ(r->file(), fileOf("saveStatemarshwell"));
    EXPECT_EQ(nlohmann::json::parse(read(r->file())), nlohmann::json({{"highestSceneReached", 3}}));
    EXPECT_TRUE(otherFiles().empty()); // no temporary file is left
    // An absent file is the normal first start and must not be logged as a problem.
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(LocalRecordTest, ValuesKeepTheirKindsAndKeysNobodyWroteStay) {
    write(fileOf("r"), R"({"kept": [1, 2], "text": "a \"quoted\" text", "flag": true})");
    auto r = LocalRecord::open("r");
    r->set("n", 2.5);
    r->set("text", "new");
    // Setting null stores a JSON null under the key; it does not remove the key, as the comparison
    // after reopening shows.
    r->set("none", nullptr);
    ASSERT_TRUE(r->flush());
    auto again = LocalRecord::open("r");
    // In this initializer a list of pairs that each begin with a string becomes an object, while
    // {1, 2} becomes an array. "kept" and "flag" were never set here, so they can only have come
    // through from the file.
    EXPECT_EQ(again->data(),
              nlohmann::json({{"kept", {1, 2}}, {"text", "new"}, {"flag", true}, {"n", 2.5}, {"none", nullptr}}));
}

TEST_F(LocalRecordTest, AFileThatCannotBeParsedIsKeptAsideAndTheRecordStartsEmpty) {
    // Being valid JSON is not enough: the array and the plain text parse, but a record must be an
    // object. The empty file also counts as broken, unlike an absent one.
    for (const std::string& bad : {std::string(R"({"highestSceneReached": 4, "scene0sc)"), std::string("[1, 2, 3]"),
                                   std::string("\"just a text\""), std::string(""), std::string("\xff\xfe garbage"),
                                   std::string("{\"a\": 1} trailing")}) {
        // SetUp does not run between rounds. Without this, the file kept aside in the previous
        // round would make the count below 2, and its old log line could satisfy the log checks.
        fs::remove_all(recordsDir());
        Log::clear();
        write(fileOf("r"), bad);
        auto r = LocalRecord::open("r");
        EXPECT_TRUE(r->data().empty()) << bad;
        EXPECT_FALSE(fs::exists(fileOf("r"))) << bad;
        auto aside = otherFiles();
        ASSERT_EQ(aside.size(), 1u) << bad;
        EXPECT_NE(aside[0].filename().string().find(".json.corrupt-"), std::string::npos);
        EXPECT_EQ(read(aside[0]), bad); // kept byte for byte
        EXPECT_TRUE(logHas("could not be parsed")) << bad;
        EXPECT_TRUE(logHas(aside[0].string())) << bad;
        // Saving afterwards writes a new record and leaves the kept file alone.
        r->set("k", 1);
        ASSERT_TRUE(r->flush());
        EXPECT_EQ(read(aside[0]), bad);
    }
}

TEST_F(LocalRecordTest, SeveralBrokenFilesAreAllKept) {
    write(fileOf("r"), "{broken 1");
    LocalRecord::open("r");
    // The first broken file has already been moved away, so this writes a new "r.json". The second
    // move must then choose a name that differs from the first.
    write(fileOf("r"), "{broken 2");
    LocalRecord::open("r");
    auto aside = otherFiles();
    ASSERT_EQ(aside.size(), 2u);
    // Directory iteration has no fixed order, so the two texts are compared as a set.
    std::set<std::string> texts{read(aside[0]), read(aside[1])};
    EXPECT_EQ(texts, (std::set<std::string>{"{broken 1", "{broken 2"}));
}

TEST_F(LocalRecordTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // A folder where the record file should be: it cannot be read as a file.
    fs::create_directories(fileOf("r") / "inside");
    auto r = LocalRecord::open("r");
    EXPECT_TRUE(r->data().empty());
    EXPECT_FALSE(r->writable());
    EXPECT_TRUE(logHas("could not be read"));
    r->set("k", 1);
    // The record still accepts values in memory; it is flush that refuses, because the contents on
    // disk are unknown and would be lost.
    EXPECT_FALSE(r->flush());
    EXPECT_TRUE(fs::is_directory(fileOf("r") / "inside"));
    EXPECT_TRUE(logHas("not saved"));
}

TEST_F(LocalRecordTest, ASaveTheDeviceRefusesIsReportedAndNothingIsThrown) {
    // The records folder cannot be made: a file stands in its way.
    write(folder_.path() / "blocked", "x");
    // A folder cannot be created below a regular file, so this save fails whatever rights the user
    // running the tests has. An exception from flush would fail the test too.
    RecordFolder::useForTests(folder_.path() / "blocked" / "records");
    auto r = LocalRecord::open("r");
    r->set("k", 1);
    EXPECT_FALSE(r->flush());
    EXPECT_TRUE(logHas("not saved"));
    EXPECT_EQ(read(folder_.path() / "blocked"), "x");
}

TEST_F(LocalRecordTest, TemporaryFilesOfAnInterruptedSaveAreRemovedWhenTheRecordIsOpened) {
    write(fileOf("r"), R"({"k": 1})");
    fs::path temp = fileOf("r");
    // += appends to the path without a separator, giving "r.json.tmp-AbC123" beside the record.
    temp += ".tmp-AbC123";
    write(temp, R"({"k": 2, "half)");
    fs::path otherTemp = fileOf("other");
    otherTemp += ".tmp-XyZ789";
    write(otherTemp, "belongs to another record");
    auto r = LocalRecord::open("r");
    EXPECT_EQ(r->data(), nlohmann::json({{"k", 1}}));
    EXPECT_FALSE(fs::exists(temp));
    // Cleaning up must match the record's whole file name, not just ".tmp-", or opening one record
    // could delete a file that another is still writing.
    EXPECT_TRUE(fs::exists(otherTemp));
}

TEST_F(LocalRecordTest, TheFileIsFixedWhenTheRecordIsOpened) {
    auto r = LocalRecord::open("r");
    const fs::path first = r->file();
    // The folder changes between open and flush; the save must still go to the path chosen at open
    // and not create the new folder.
    RecordFolder::useForTests(folder_.path() / "elsewhere");
    r->set("k", 1);
    ASSERT_TRUE(r->flush());
    EXPECT_TRUE(fs::exists(first));
    EXPECT_FALSE(fs::exists(folder_.path() / "elsewhere"));
}

// `levels` arrays inside one another under the key "k" of the record's object.
std::string nested(int levels) {
    // The object itself counts as a level: nested(2) is {"k": [[]]}, three levels deep. So
    // nested(15) reaches exactly 16 levels and nested(16) is one too many.
    return "{\"k\": " + std::string(size_t(levels), '[') + std::string(size_t(levels), ']') + "}";
}
// A record of exactly `bytes` bytes: one text value padded to the size.
std::string ofSize(size_t bytes) { return "{\"pad\": \"" + std::string(bytes - 11, 'x') + "\"}"; }

TEST_F(LocalRecordTest, FilesBeyondTheBoundsAreKeptAsideAndFilesJustWithinAreRead) {
    // ofSize adds 9 opening and 2 closing characters to its padding, so ofSize(limit) is 9 +
    // (1048576 - 11) + 2 = 1048576 bytes, exactly at the bound. It needs at least 11 bytes, as the
    // subtraction is unsigned.
    const size_t limit = RecordText::MAX_BYTES;
    const int depth = RecordText::MAX_DEPTH;
    struct Case {
        const char* name;
        std::string text;
        const char* why; // null: read as it is
    } cases[] = {
        {"deepestAllowed", nested(depth - 1), nullptr},
        {"oneLevelTooDeep", nested(depth), "nests deeper than 16 levels"},
        {"hundredKilobytesOfNesting", nested(50000), "nests deeper than 16 levels"},
        {"largestAllowed", ofSize(limit), nullptr},
        {"oneByteTooLarge", ofSize(limit + 1), "larger than 1048576 bytes"},
        {"dataAfterANulByte", std::string("{\"a\": 1}\0{\"b\": 2}", 17), "holds a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(recordsDir());
        // Two cases expect the same "nests deeper" message, so without clearing, the second could
        // pass on the line logged by the first.
        Log::clear();
        write(fileOf("r"), c.text);
        auto r = LocalRecord::open("r");
        if (!c.why) {
            EXPECT_FALSE(r->data().empty());
            EXPECT_TRUE(otherFiles().empty());
            continue;
        }
        EXPECT_TRUE(r->data().empty());
        auto aside = otherFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read(aside[0]).size(), c.text.size()); // kept whole
        EXPECT_TRUE(logHas(c.why));
        r->set("k", 1);
        EXPECT_TRUE(r->flush());
    }
}

TEST_F(LocalRecordTest, NumbersTooLargeForADoubleAreInfinitiesAndStaySoThroughASave) {
    // "long" is a 1 followed by 400 zeros, an integer without an exponent. It lies far beyond the
    // largest double, about 1.8e308, so plain digits must overflow to infinity just as 1e400 does.
    write(fileOf("r"), R"({"big": 1e400, "small": -1E+999, "list": [1, 2e400, "1e400"], "tiny": 1e-400,
                           "long": 1)" +
                           std::string(400, '0') + "}");
    auto r = LocalRecord::open("r");
    EXPECT_TRUE(otherFiles().empty());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Fetched anew each round, because r is replaced by the reopened record at the end of the
        // loop. Through a const JSON object, operator[] must not be given a missing key: it
        // inserts nothing and the behaviour is undefined.
        const auto& d = r->data();
        EXPECT_EQ(d["big"].get<double>(), INFINITY);
        EXPECT_EQ(d["small"].get<double>(), -INFINITY);
        EXPECT_EQ(d["list"][0], 1);
        EXPECT_EQ(d["list"][1].get<double>(), INFINITY);
        EXPECT_EQ(d["list"][2], "1e400"); // a text stays a text
        EXPECT_EQ(d["tiny"].get<double>(), 0);
        EXPECT_EQ(d["long"].get<double>(), INFINITY);
        r->set("nan", NAN); // JSON has no NaN: it is written as null
        ASSERT_TRUE(r->flush());
        // The second round checks what the first one saved, so infinities must be written in a
        // form that reads back as infinities.
        r = LocalRecord::open("r");
        EXPECT_TRUE(otherFiles().empty());
    }
    EXPECT_TRUE(r->data()["nan"].is_null());
}

TEST_F(LocalRecordTest, ARecordThatCouldNotBeReadBackIsNotSaved) {
    struct Case {
        const char* name;
        nlohmann::json value;
        const char* why;
    } cases[] = {
        {"nestedTooDeep", nlohmann::json::parse(nested(RecordText::MAX_DEPTH)), "nests deeper than 16 levels"},
        {"tooLarge", std::string(RecordText::MAX_BYTES, 'x'), "would be larger than 1048576 bytes"},
    };
    // The same bounds hold for saving as for reading; otherwise a save could produce a file that
    // the next open would set aside. The log is not cleared between rounds because the two
    // expected messages differ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(fileOf("r"), R"({"k": 1})");
        auto r = LocalRecord::open("r");
        r->set("v", c.value);
        EXPECT_FALSE(r->flush());
        EXPECT_TRUE(logHas(c.why));
        // The refused save must leave the earlier file exactly as it was, so the last good record
        // survives.
        EXPECT_EQ(read(fileOf("r")), R"({"k": 1})");
    }
}

} // namespace
} // namespace runtime::storage
