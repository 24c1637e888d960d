// The two colour forms: premultiplying rounds to the nearest step, and what was premultiplied
// reads back as the straight colour wherever alpha leaves the channels exact.
#include "runtime/bitmap/Argb.h"

#include <gtest/gtest.h>

namespace runtime::bitmap {
namespace {

TEST(ArgbTest, PremultiplyingRoundsAndReadsBack) {
    struct Case {
        uint32_t straight, premultiplied, readBack;
    } cases[] = {
        {0xFF336699, 0xFF336699, 0xFF336699}, // opaque: unchanged both ways
        {0x80FF0000, 0x80800000, 0x80FF0000}, // 255 * 128 / 255 = 128 exactly
        {0x80010101, 0x80010101, 0x80010101}, // 1 * 128 / 255 rounds up to 1; 1 * 255 / 128 reads 1
        {0x00FFFFFF, 0x00000000, 0x00000000}, // no alpha: no colour
        {0x01FFFFFF, 0x01010101, 0x01FFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(premultiply(Argb{c.straight}).value, c.premultiplied) << std::hex << c.straight;
        EXPECT_EQ(unpremultiply(PremultipliedArgb{c.premultiplied}).value, c.readBack) << std::hex << c.straight;
    }
    EXPECT_EQ(Argb{0x00123456}.opaque().value, 0xFF123456u);
}

} // namespace
} // namespace runtime::bitmap
