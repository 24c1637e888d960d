// Pictures: pixels in and out through premultiplied storage, filling, copying with alpha, and
// drawing a display subtree into a picture.
#include "tests/support/RuntimeFixture.h"

#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/Shape.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace runtime;
using bitmap::BitmapData;
using geom::Rect;
using runtime::testing::channel;

namespace {

using BitmapDataTest = runtime::testing::RuntimeFixture;

// The colour error that 8-bit premultiplied storage allows at alpha `a`.
int premultipliedTolerance(int a) { return a == 255 ? 0 : 255 / (2 * a) + 1; }

// Each colour goes into the same pixel and is read back. Alpha must return exactly, the colour
// channels only within the tolerance, because dividing by a small alpha magnifies the rounding: 0
// at alpha 255, 1 at 128, 255 / 32 + 1 = 8 at 16.
TEST_F(BitmapDataTest, PixelsRoundTripThroughPremultipliedStorage) {
    BitmapData bd(8, 8, true, 0);
    const uint32_t colours[] = {0xFFFF0000, 0xFF123456, 0x80FF0000, 0x80123456, 0xC87F3FBF,
                                0x10FFFFFF, 0x01FF8040, 0xFFFFFFFF, 0xFF000000};
    for (uint32_t argb : colours) {
        bd.setPixel32(3, 4, argb);
        uint32_t got = bd.getPixel32(3, 4);
        int a = channel(argb, 24);
        EXPECT_EQ(channel(got, 24), a) << std::hex << argb;
        for (int shift : {16, 8, 0})
            EXPECT_LE(std::abs(channel(got, shift) - channel(argb, shift)), premultipliedTolerance(a))
                << std::hex << "0x" << argb << " read back as 0x" << got;
    }
    // Fully transparent keeps no colour.
    bd.setPixel32(3, 4, 0x00FF00FF);
    // All four channels are compared here, so a leftover FF in red or blue would fail.
    EXPECT_EQ(bd.getPixel32(3, 4), 0u);
}

TEST_F(BitmapDataTest, OpaquePictureIgnoresAlphaAndOutsideReadsZero) {
    BitmapData bd(4, 4, false, 0x00000000);
    // The picture was made from a colour with alpha 0, yet it reads back with alpha FF.
    EXPECT_EQ(bd.getPixel32(0, 0), 0xFF000000);
    bd.setPixel32(1, 1, 0x40FF0000);
    EXPECT_EQ(bd.getPixel32(1, 1), 0xFFFF0000);
    // Valid columns are 0 to 3, so -1 and 4 lie just past either edge. The 0 differs from the
    // opaque black inside, which tells the two apart.
    EXPECT_EQ(bd.getPixel32(-1, 0), 0u);
    EXPECT_EQ(bd.getPixel32(4, 0), 0u);
    bd.setPixel32(9, 9, 0xFFFFFFFF); // ignored
    // The last pixel is still black, so the write at (9, 9) was not clamped onto the nearest
    // corner.
    EXPECT_EQ(bd.getPixel32(3, 3), 0xFF000000);
}

TEST_F(BitmapDataTest, FillRectFillsOnlyItsRectangleWithinThePicture) {
    BitmapData bd(10, 10, true, 0);
    // Covers x 2 to 5 and y 3 to 4: (2, 3) and (5, 4) are its corners, while (1, 3), (6, 4) and
    // (5, 5) lie just outside.
    bd.fillRect(Rect{2, 3, 4, 2}, 0x80FF0000);
    // Only the 2 by 2 pixels from (8, 8) to (9, 9) exist; the rest of the 50 by 50 must be cut
    // off.
    bd.fillRect(Rect{8, 8, 50, 50}, 0xFF00FF00);
    EXPECT_EQ(bd.getPixel32(1, 3), 0u);
    EXPECT_EQ(bd.getPixel32(2, 3) >> 24, 0x80u);
    EXPECT_EQ(bd.getPixel32(5, 4) >> 24, 0x80u);
    EXPECT_EQ(bd.getPixel32(6, 4), 0u);
    EXPECT_EQ(bd.getPixel32(5, 5), 0u);
    EXPECT_EQ(bd.getPixel32(9, 9), 0xFF00FF00);
    // A fill replaces what is there, it does not blend over it.
    bd.fillRect(Rect{0, 0, 10, 10}, 0x00000000);
    // Blending a transparent colour would have left the green in place.
    EXPECT_EQ(bd.getPixel32(9, 9), 0u);
}

TEST_F(BitmapDataTest, CopyPixelsReplacesPixelsAlphaIncluded) {
    BitmapData src(6, 6, true, 0);
    src.setPixel32(1, 1, 0x80FF0000);
    src.setPixel32(2, 1, 0x00000000);
    src.setPixel32(1, 2, 0xFF0000FF);
    BitmapData dst(10, 10, true, 0xFF00FF00);
    // Source pixels (1, 1) to (2, 2) land on (5, 6) to (6, 7), an offset of (4, 5). The three
    // green checks at the end probe left, right and below that area.
    dst.copyPixels(src, Rect{1, 1, 2, 2}, {5, 6});
    EXPECT_EQ(dst.getPixel32(5, 6), src.getPixel32(1, 1)) << "copied, not blended over green";
    EXPECT_EQ(dst.getPixel32(6, 6), 0u) << "transparent source pixels make transparent pixels";
    EXPECT_EQ(dst.getPixel32(5, 7), 0xFF0000FF);
    EXPECT_EQ(dst.getPixel32(4, 6), 0xFF00FF00) << "outside the rectangle untouched";
    EXPECT_EQ(dst.getPixel32(7, 6), 0xFF00FF00);
    EXPECT_EQ(dst.getPixel32(5, 8), 0xFF00FF00);
}

TEST_F(BitmapDataTest, CopyIntoAnOpaquePictureKeepsItOpaque) {
    BitmapData src(2, 2, true, 0x80FF0000);
    BitmapData dst(4, 4, false, 0xFFFFFFFF);
    // The source covers (1, 1) to (2, 2) with alpha 80; both corners must still read FF.
    dst.copyPixels(src, Rect{0, 0, 2, 2}, {1, 1});
    EXPECT_EQ(channel(dst.getPixel32(1, 1), 24), 255);
    EXPECT_EQ(channel(dst.getPixel32(2, 2), 24), 255);
    EXPECT_EQ(dst.getPixel32(0, 0), 0xFFFFFFFF);
}

TEST_F(BitmapDataTest, CloneIsAnIndependentCopy) {
    BitmapData bd(3, 3, true, 0x80112233);
    auto copy = bd.clone();
    EXPECT_EQ(copy->getPixel32(2, 2), bd.getPixel32(2, 2));
    copy->setPixel32(2, 2, 0xFFFFFFFF);
    // If the clone shared its pixels with the original, the white written to the copy would show
    // here.
    EXPECT_NE(bd.getPixel32(2, 2), 0xFFFFFFFFu);
}

TEST_F(BitmapDataTest, DrawRendersASubtreeInItsOwnCoordinates) {
    // The source's own place on the stage does not count; its children's places do.
    auto group = std::make_shared<display::Sprite>();
    // Were this place and scale applied, the child at (10, 10) would land at 500 + 3 * 10 = 530,
    // far outside the 40 by 40 picture.
    group->setPosition(500, 500);
    group->setScale(3);
    group->addChild(box("red", 10, 10, 5, 5));
    auto half = box("half", 20, 0, 5, 5, 0x0000FF);
    half->setAlpha(0.5);
    group->addChild(half);
    stage().addChild(group);

    BitmapData bd(40, 40, true, 0);
    bd.draw(*group);
    EXPECT_EQ(bd.getPixel32(0, 0), 0u);
    EXPECT_EQ(bd.getPixel32(10, 10), 0xFFFF0000);
    // The box covers 10 to 14 both ways, so this is its last pixel and (15, 15) the first one past
    // it.
    EXPECT_EQ(bd.getPixel32(14, 14), 0xFFFF0000);
    EXPECT_EQ(bd.getPixel32(15, 15), 0u);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(channel(bd.getPixel32(22, 2), 24), 128, 1) << "half opaque over nothing stays half opaque";
    // Premultiplied blue equals the alpha here, so dividing gives a full 255 whichever way the
    // alpha was rounded.
    EXPECT_EQ(channel(bd.getPixel32(22, 2), 0), 255);

    BitmapData moved(40, 40, true, 0);
    moved.draw(*group, geom::Matrix::translation(5, 6));
    // The box moves from 10..14 to x 15..19 and y 16..20; these are its two corners, and (14, 15)
    // lies just before it.
    EXPECT_EQ(moved.getPixel32(15, 16), 0xFFFF0000);
    EXPECT_EQ(moved.getPixel32(19, 20), 0xFFFF0000);
    EXPECT_EQ(moved.getPixel32(14, 15), 0u);

    BitmapData scaled(80, 80, true, 0);
    scaled.draw(*group, geom::Matrix::scaling(2, 2));
    // Doubled, the box covers 20 to 29 both ways.
    EXPECT_EQ(scaled.getPixel32(21, 21), 0xFFFF0000);
    EXPECT_EQ(scaled.getPixel32(29, 29), 0xFFFF0000);
    EXPECT_EQ(scaled.getPixel32(31, 31), 0u);
}

TEST_F(BitmapDataTest, DrawBlendsOverWhatIsThereAndKeepsToTheClip) {
    auto shape = std::make_shared<display::Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 20, 20);
    BitmapData bd(20, 20, true, 0xFF0000FF);
    Rect clip{0, 0, 10, 10};
    bd.draw(*shape, {}, false, &clip);
    EXPECT_EQ(bd.getPixel32(5, 5), 0xFFFF0000);
    // The shape covers the whole picture, so only the clip can have kept this pixel blue.
    EXPECT_EQ(bd.getPixel32(15, 15), 0xFF0000FF);
}

TEST_F(BitmapDataTest, PngRoundTripAndRefusalOfOtherBytes) {
    BitmapData bd(5, 4, true, 0);
    bd.setPixel32(1, 2, 0xFF336699);
    bd.setPixel32(4, 3, 0x80FF0000);
    std::string path = ::testing::TempDir() + "/bitmapdata-roundtrip.png";
    ASSERT_TRUE(bd.writePng(path));
    auto back = BitmapData::fromPngFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 4);
    EXPECT_EQ(back->getPixel32(1, 2), 0xFF336699);
    // Only the alpha is compared, because the colour of a half-opaque pixel may be rounded in
    // conversion.
    EXPECT_EQ(back->getPixel32(4, 3) >> 24, 0x80u);
    // The picture has transparent pixels, so the decoded surface must have an alpha channel.
    EXPECT_EQ(cairo_image_surface_get_format(back->surface()), CAIRO_FORMAT_ARGB32);
    const unsigned char notPng[] = "GIF89a not a png at all";
    EXPECT_FALSE(BitmapData::fromPng(notPng, sizeof notPng));
    EXPECT_EQ(BitmapData::fromPngFile(::testing::TempDir() + "/no-such-file.png"), nullptr);
    std::remove(path.c_str());
}

TEST_F(BitmapDataTest, PngsThatWouldDecodeToMoreThanTheLimitAreRefusedFromTheirHeader) {
    BitmapData bd(10, 5, true, 0xFF00FF00);
    const std::string path = ::testing::TempDir() + "/bitmapdata-limit.png";
    ASSERT_TRUE(bd.writePng(path));
    std::ifstream in(path, std::ios::binary);
    // The empty braces make an end-of-stream iterator, so the whole file is read.
    std::string png{std::istreambuf_iterator<char>(in), {}};
    std::remove(path.c_str());
    // What the decoding says: "" for a picture, else why there is none.
    auto refusal = [](const std::string& bytes, size_t limit) {
        auto decoded = BitmapData::fromPng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), limit);
        return decoded ? std::string() : decoded.error();
    };
    EXPECT_EQ(refusal(png, 200), ""); // 10 x 5 x 4 bytes
    EXPECT_EQ(refusal(png, 199), "a picture of 10x5 pixels decodes to 200 bytes, more than the 199 allowed");
    // The header's own claim decides, before anything is decoded.
    std::string claims = png;
    // In a PNG, bytes 16 to 19 hold the width and 20 to 23 the height, high byte first. Byte 19
    // stays 0x0A, which gives 0x7F0A = 32522, and 32522 * 5 * 4 = 650440 bytes. The chunk's
    // checksum is left as it was, so the size must be refused ahead of any checksum complaint.
    claims[18] = char(0x7F); // width 0x7F0A
    EXPECT_EQ(refusal(claims, 650439),
              "a picture of 32522x5 pixels decodes to 650440 bytes, more than the 650439 allowed");
    // Both sides become 2^32 - 1, and four bytes for each pixel make nearly 2^66. A product
    // wrapped to 64 bits could slip under the limit, so even SIZE_MAX must refuse it.
    for (int i = 16; i < 24; ++i) claims[size_t(i)] = char(0xFF); // the largest sides a header can claim
    EXPECT_EQ(refusal(claims, SIZE_MAX),
              "a picture of 4294967295x4294967295 pixels decodes to more than 2^64 bytes, more than the " +
                  std::to_string(SIZE_MAX) + " allowed");
    // No width means 0 bytes, which passes any limit, so an empty side needs a refusal of its own.
    claims[16] = claims[17] = claims[18] = claims[19] = 0; // width 0
    EXPECT_EQ(refusal(claims, 1 << 20), "a picture of 0x4294967295 pixels");
}

TEST_F(BitmapDataTest, AChangeListenerRemovedByAnEarlierOneIsNotCalled) {
    BitmapData picture(4, 4);
    // The first listener is added before the second has its id, so it captures this variable by
    // reference and reads it when called.
    int second = 0;
    picture.addChangeListener([&](const runtime::geom::Rect&) {
        seen.push_back("first");
        picture.removeChangeListener(second);
    });
    second = picture.addChangeListener([this](const runtime::geom::Rect&) { seen.push_back("second"); });
    picture.addChangeListener([this](const runtime::geom::Rect&) { seen.push_back("third"); });
    // The second listener is removed while this round is under way and must already be skipped in
    // it, without the third being lost. In the next round the first listener removes the same id
    // again, which must change nothing.
    picture.markChanged();
    picture.markChanged();
    EXPECT_THAT(seen, ::testing::ElementsAre("first", "third", "first", "third"));
}

} // namespace
