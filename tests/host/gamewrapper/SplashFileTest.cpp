// The splash file: what the build writes reads back, the shipped splash is a few frames of its
// declared size and rate, and files that are not what they claim are refused with the reason.
#include "host/gamewrapper/SplashFile.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace host::gamewrapper::test {
namespace {

using ::testing::HasSubstr;

// Each test gets its own temporary folder through the fixture, so files written by one test cannot
// be seen by another. The refusal test takes the bytes of a valid file from `written`, damages
// copies of them with `putU32` or by cutting and appending, and passes each copy to `readError`,
// which gives back the reason for the refusal.
class SplashFileTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A valid file's bytes, then changed by `edit`.
    std::string written(const SplashFile& f) {
        auto written = f.write(path("ok.dat"));
        EXPECT_TRUE(written) << written.error();
        std::ifstream in(path("ok.dat"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before it is read. Each call truncates bad.dat, so no case sees the bytes of the one
    // before. If a bad file is accepted, the empty string returned makes the caller's match on the
    // reason fail as well.
    std::string readError(const std::string& bytes) {
        std::ofstream(path("bad.dat"), std::ios::binary) << bytes;
        auto f = SplashFile::read(path("bad.dat"));
        EXPECT_FALSE(f);
        return f ? std::string() : f.error();
    }
    // Overwrites four bytes in place, lowest byte first: 5000 is 0x1388 and becomes 88 13 00 00.
    // Nothing checks the range, so `at + 4` must not exceed the size of the string.
    static void putU32(std::string& bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++) bytes[at + i] = char(v >> (8 * i) & 0xFF);
    }

    runtime::testing::TempFolder dir_;
};

TEST_F(SplashFileTest, WhatIsWrittenReadsBackAndTheShippedSplashIsAFewFrames) {
    SplashFile f;
    f.width = 3;
    f.height = 2;
    f.frameRate = 12.5;
    // The frames differ in length and are not pictures: reading gives back each frame's bytes as
    // they are and does not decode them.
    f.frames = {"first", "second"};
    auto written = f.write(path("a.dat"));
    ASSERT_TRUE(written) << written.error();
    auto read = SplashFile::read(path("a.dat"));
    ASSERT_TRUE(read) << read.error();
    const SplashFile& back = *read;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_DOUBLE_EQ(back.frameRate, 12.5);
    EXPECT_EQ(back.frames, f.frames);

    auto shippedFile = SplashFile::read(std::string(MW_OUT_DIR) + "/plSplashAnim.dat");
    ASSERT_TRUE(shippedFile) << shippedFile.error();
    const SplashFile& shipped = *shippedFile;
    EXPECT_EQ(shipped.width, 480);
    EXPECT_EQ(shipped.height, 200);
    EXPECT_GT(shipped.frames.size(), 1u);
    EXPECT_GT(shipped.frameRate, 0);
}

TEST_F(SplashFileTest, FilesThatAreNotWhatTheyClaimAreRefusedWithTheReason) {
    SplashFile f;
    f.width = 4;
    f.height = 4;
    f.frameRate = 10;
    f.frames = {"abcd"};
    const std::string good = written(f);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each copy differs from the good file only in the header fields set below: version at 8,
    // width at 12, height at 16, frame rate at 20 and number of frames at 24. A change to the
    // header's layout must move these offsets too.
    std::string version = good, huge = good, many = good, rate = good, memory = good;
    putU32(version, 8, 2);
    putU32(huge, 12, 5000);
    putU32(many, 24, 1000);
    putU32(rate, 20, 0);
    // A side of 4096 passes the range check that refuses 5000, so only the product of width,
    // height and frames is too large. The file still holds a single four-byte frame, so this
    // refusal must come before the missing frames are noticed.
    putU32(memory, 12, 4096);
    putU32(memory, 16, 4096);
    putU32(memory, 24, 3);
    for (const Case& c :
         {Case{"empty", "", "wrong signature"}, Case{"other file", "PNG....", "wrong signature"},
          Case{"version", version, "version 2 is not read here"}, Case{"size", huge, "its size 5000x4 is out of range"},
          Case{"frames", many, "1000 frames is out of range"}, Case{"rate", rate, "frame rate is out of range"},
          Case{"memory", memory, "would take too much memory"},
          Case{"cut", good.substr(0, good.size() - 2), "frame 0 is cut short"},
          Case{"header cut", good.substr(0, 20), "it is cut short"},
          Case{"trailing", good + "x", "it goes on after its last frame"}})
        EXPECT_THAT(readError(c.bytes), HasSubstr(c.reason)) << c.what;
    auto none = SplashFile::read(path("missing.dat"));
    ASSERT_FALSE(none);
    EXPECT_THAT(none.error(), HasSubstr("cannot read"));
}

} // namespace
} // namespace host::gamewrapper::test
