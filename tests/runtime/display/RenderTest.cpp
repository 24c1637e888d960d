// Rendering into the stage surface: what the damage covers, what is composed, the pixels of
// opacity, clips, masks and pictures, and where the stage's colour is left out under opaque
// content.
#include "tests/support/RuntimeFixture.h"

#include "runtime/bitmap/BitmapData.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"

#include <gmock/gmock.h>

using namespace runtime;
using bitmap::BitmapData;
using display::Bitmap;
using display::Sprite;
using geom::Rect;
using runtime::testing::channel;

namespace {

// Colours are 0xAARRGGBB. MARK is a colour that no test here draws, so a pixel poked to MARK after
// a render and still holding it later proves that the next render left that pixel alone.
constexpr uint32_t WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, BLUE = 0xFF0000FF, MARK = 0xFF123456;

class RenderTest : public runtime::testing::RuntimeFixture {
protected:
    // Expects each channel within `tolerance` of `expected` (0xAARRGGBB).
    void expectNear(uint32_t got, uint32_t expected, int tolerance, const char* where) {
        // The shifts pick alpha, red, green and blue in turn. Comparing per channel keeps the
        // tolerance meaningful: half of 255 is 127.5, which may round to 0x7F or 0x80, and a
        // tolerance of 1 accepts both without letting an error spill into a neighbouring channel.
        for (int shift : {24, 16, 8, 0})
            EXPECT_NEAR(channel(got, shift), channel(expected, shift), tolerance)
                << where << std::hex << ": got 0x" << got << ", expected 0x" << expected;
    }
};

TEST_F(RenderTest, FirstRenderPaintsTheWholeStage) {
    stage().addChild(box("b", 10, 10, 20, 20));
    EXPECT_TRUE(stage().hasDamage());
    // The result is the painted extent as x, y, width, height. It covers the full 1024 by 600
    // stage although the box takes up only 20 by 20 of it, since nothing has been painted before;
    // the corner pixels confirm that the background was filled too.
    EXPECT_EQ(stage().render(), (Rect{0, 0, 1024, 600}));
    EXPECT_EQ(stagePixel(0, 0), WHITE);
    EXPECT_EQ(stagePixel(1023, 599), WHITE);
    EXPECT_EQ(stagePixel(15, 15), RED);
}

TEST_F(RenderTest, UnchangedSecondRenderComposesNothing) {
    stage().addChild(box("b", 10, 10, 20, 20));
    stage().render();
    // The marks go straight into the surface, one inside the box and one on bare background. They
    // must be poked after the first render, which would paint over them, and they must not count
    // as damage themselves.
    pokeStagePixel(15, 15, MARK);
    pokeStagePixel(500, 300, MARK);
    EXPECT_FALSE(stage().hasDamage());
    EXPECT_TRUE(stage().render().isEmpty());
    EXPECT_EQ(stagePixel(15, 15), MARK);
    EXPECT_EQ(stagePixel(500, 300), MARK);
    // Setting a property to the value it has changes nothing either.
    stage().getChildAt(0)->setX(10);
    stage().getChildAt(0)->setAlpha(1);
    EXPECT_TRUE(stage().render().isEmpty());
}

TEST_F(RenderTest, MovingASpriteRepaintsItsOldAndNewAreasOnly) {
    auto b = box("b", 100, 100, 20, 20);
    stage().addChild(b);
    stage().render();
    // The returned rectangle is the extent around both damaged areas, but painting is confined to
    // the areas themselves. This mark lies inside that extent and outside both areas, so it would
    // be lost if the whole extent were repainted.
    pokeStagePixel(250, 200, MARK); // between the two areas, inside their common extent
    pokeStagePixel(700, 500, MARK);
    b->setPosition(400, 300);
    // The box ends at 410..430 by 310..330, having been painted at 100..120 in both directions.
    // With the margin the extent runs from 99 to 431 across and from 99 to 331 down, which gives
    // 332 by 232.
    b->setPosition(410, 310); // a second change in the same frame adds nothing old
    // Each area with one pixel of margin for antialiased edges.
    EXPECT_EQ(stage().render(), (Rect{99, 99, 332, 232}));
    EXPECT_EQ(stagePixel(105, 105), WHITE);
    EXPECT_EQ(stagePixel(415, 315), RED);
    EXPECT_EQ(stagePixel(250, 200), MARK);
    EXPECT_EQ(stagePixel(700, 500), MARK);
}

TEST_F(RenderTest, ChangeInsideANestedChildDamagesItsStageArea) {
    auto group = std::make_shared<Sprite>();
    group->setPosition(200, 100);
    group->setScale(2);
    auto b = box("b", 10, 10, 10, 10);
    group->addChild(b);
    stage().addChild(group);
    stage().render();
    // The damage has to be carried through the parent's transform: 200 + 2 * 10 = 220 and 100 + 2
    // * 10 = 120, with a side of 2 * 10 = 20. One stage pixel of margin on each side makes 219,
    // 119, 22, 22; the margin is not scaled with the group.
    b->setAlpha(0.5);
    EXPECT_EQ(stage().render(), (Rect{219, 119, 22, 22}));
}

TEST_F(RenderTest, HidingDamagesTheOldArea) {
    auto b = box("b", 100, 100, 20, 20);
    stage().addChild(b);
    stage().render();
    // A hidden object has no area to paint, so the damage must come from where it was last
    // painted. Showing it again gives the same rectangle, this time from its new area.
    b->setVisible(false);
    EXPECT_EQ(stage().render(), (Rect{99, 99, 22, 22}));
    EXPECT_EQ(stagePixel(110, 110), WHITE);
    b->setVisible(true);
    EXPECT_EQ(stage().render(), (Rect{99, 99, 22, 22}));
    EXPECT_EQ(stagePixel(110, 110), RED);
}

TEST_F(RenderTest, RemovingAndRedrawingDamage) {
    auto b = box("b", 100, 100, 20, 20);
    stage().addChild(b);
    stage().render();
    b->graphics().clear();
    b->graphics().beginFill(0x0000FF);
    b->graphics().drawRect(0, 0, 40, 10);
    // The old drawing was 20 by 20 and the new one is 40 by 10, so the damage must hold both: 40
    // wide and 20 high, plus the margin. Pixel (105, 115) belonged to the old shape alone and must
    // return to white.
    EXPECT_EQ(stage().render(), (Rect{99, 99, 42, 22}));
    EXPECT_EQ(stagePixel(135, 105), BLUE);
    EXPECT_EQ(stagePixel(105, 115), WHITE);
    // After the removal the damage is the area of the last drawing, 40 by 10 plus the margin. The
    // earlier 20 by 20 shape no longer counts, since its remains were cleared by the previous
    // render.
    stage().removeChild(b.get());
    EXPECT_EQ(stage().render(), (Rect{99, 99, 42, 12}));
    EXPECT_EQ(stagePixel(135, 105), WHITE);
}

TEST_F(RenderTest, HalfOpaqueRedOverWhite) {
    auto b = box("b", 10, 10, 20, 20);
    b->setAlpha(0.5);
    stage().addChild(b);
    stage().render();
    // Red stays at 255 because both colours have it in full, while green and blue get half of the
    // white below: 0.5 * 255 = 127.5, about 0x80.
    expectNear(stagePixel(20, 20), 0xFFFF8080, 1, "alpha 0.5");
    // A fill of alpha 0.5 gives the same.
    stage().addChild(box("fill", 50, 10, 20, 20, 0xFF0000, 0.5));
    stage().render();
    expectNear(stagePixel(60, 20), 0xFFFF8080, 1, "fill alpha 0.5");
}

TEST_F(RenderTest, HalfOpaqueGroupComposesItsChildrenTogetherInPlace) {
    // Overlapping children of a translated, scaled container at alpha 0.5: the top child hides
    // the one below it inside the group, and the group as a whole is half opaque.
    auto group = std::make_shared<Sprite>();
    group->setPosition(300, 200);
    // On the stage the red child covers x 300..340 and the blue one 320..360, both over y
    // 200..240. So x 310 is red alone, 330 is the overlap and 350 is blue alone, while 299, 365
    // and y 245 lie outside the group.
    group->setScale(2);
    group->addChild(box("red", 0, 0, 20, 20));
    group->addChild(box("blue", 10, 0, 20, 20, 0x0000FF));
    group->setAlpha(0.5);
    stage().addChild(group);
    stage().render();
    expectNear(stagePixel(310, 210), 0xFFFF8080, 1, "red part");
    // Fading each child separately would let red through here: half red over white, then half blue
    // over that, gives about 0xFF8040BF. Composing the group first and fading the result once
    // gives plain half blue over white.
    expectNear(stagePixel(330, 210), 0xFF8080FF, 1, "overlap shows blue only");
    expectNear(stagePixel(350, 210), 0xFF8080FF, 1, "blue part");
    EXPECT_EQ(stagePixel(299, 210), WHITE);
    EXPECT_EQ(stagePixel(365, 210), WHITE);
    EXPECT_EQ(stagePixel(310, 245), WHITE);
}

TEST_F(RenderTest, AlphaMultipliesDownTheTree) {
    auto outer = std::make_shared<Sprite>();
    outer->setAlpha(0.5);
    auto inner = box("inner", 10, 10, 20, 20);
    inner->setAlpha(0.5);
    outer->addChild(inner);
    stage().addChild(outer);
    stage().render();
    // The two alphas multiply to 0.25, so three quarters of the white stays in green and blue:
    // 0.75 * 255 is about 191, or 0xBF.
    expectNear(stagePixel(20, 20), 0xFFFFBFBF, 1, "alpha 0.25");
}

TEST_F(RenderTest, ClipRectClips) {
    auto b = box("b", 10, 10, 100, 100);
    // The clip is in the object's own coordinates. With the object at (10, 10) it leaves stage x
    // 10..60 and y 10..50, so (70, 30) and (30, 60) are cut off although the 100 by 100 drawing
    // reaches them.
    b->setClipRect(Rect{0, 0, 50, 40});
    stage().addChild(b);
    stage().render();
    EXPECT_EQ(stagePixel(30, 30), RED);
    EXPECT_EQ(stagePixel(70, 30), WHITE);
    EXPECT_EQ(stagePixel(30, 60), WHITE);
}

TEST_F(RenderTest, MaskLimitsWhatShowsAndIsNotDrawnItself) {
    auto content = box("content", 200, 100, 100, 100);
    auto mask = std::make_shared<display::Shape>();
    mask->graphics().beginFill(0x0000FF);
    mask->graphics().drawRect(0, 0, 100, 100);
    // The content covers 200..300 by 100..200 and the mask 250..350 by 150..250, so they share
    // 250..300 by 150..200. The three pixels checked lie in the content alone, in both, and in the
    // mask alone. The blue of the mask must not appear in the shared part either.
    mask->setPosition(250, 150);
    stage().addChild(content);
    stage().addChild(mask);
    content->setMask(mask);
    stage().render();
    EXPECT_EQ(stagePixel(225, 125), WHITE) << "masked out";
    EXPECT_EQ(stagePixel(275, 175), RED) << "inside the mask";
    EXPECT_EQ(stagePixel(325, 225), WHITE) << "the mask itself does not show";
    // Moving the mask moves the window.
    mask->setPosition(200, 100);
    // The mask now covers exactly the content, so the pixel that was masked out shows. The content
    // itself did not change: moving a mask must damage what it masks.
    stage().render();
    EXPECT_EQ(stagePixel(225, 125), RED);
    EXPECT_EQ(stagePixel(275, 175), RED);
}

TEST_F(RenderTest, BitmapDrawsItsPictureAtItsPosition) {
    // The picture starts fully transparent and gets three opaque pixels at its corners, each in
    // its own colour, so that a flipped or shifted picture would be noticed.
    auto data = std::make_shared<BitmapData>(4, 4, true, 0);
    data->setPixel32(0, 0, 0xFFFF0000);
    data->setPixel32(3, 0, 0xFF00FF00);
    data->setPixel32(3, 3, 0xFF0000FF);
    auto pic = std::make_shared<Bitmap>(data);
    pic->setPosition(300, 200);
    stage().addChild(pic);
    stage().render();
    EXPECT_EQ(stagePixel(300, 200), 0xFFFF0000);
    EXPECT_EQ(stagePixel(303, 200), 0xFF00FF00);
    EXPECT_EQ(stagePixel(303, 203), 0xFF0000FF);
    EXPECT_EQ(stagePixel(301, 201), WHITE) << "transparent pixels show the stage";
    EXPECT_EQ(stagePixel(304, 200), WHITE);
    // Scaled without smoothing, each pixel becomes a block.
    pic->setScale(2);
    stage().render();
    EXPECT_EQ(stagePixel(301, 201), 0xFFFF0000);
    EXPECT_EQ(stagePixel(307, 207), 0xFF0000FF);
}

TEST_F(RenderTest, OpaquePictureCoversExactlyItsPixelsAndNeverMakesTheStageSeeThrough) {
    // An opaque picture over red at a whole-pixel place, at a half-pixel place, scaled, and
    // half transparent.
    stage().addChild(box("under", 0, 0, 300, 100));
    auto data = std::make_shared<BitmapData>(10, 10, false, 0xFF0000FF);
    auto whole = std::make_shared<Bitmap>(data);
    whole->setPosition(20, 20);
    auto half = std::make_shared<Bitmap>(data);
    // The left edge falls in the middle of stage column 100, so the picture covers that column
    // only in part. The scaled picture below has partly covered edges too: it runs over
    // 150.25..165.25 by 20.5..35.5.
    half->setPosition(100.5, 20);
    auto scaled = std::make_shared<Bitmap>(data);
    scaled->setPosition(150.25, 20.5);
    scaled->setScale(1.5);
    auto faded = std::make_shared<Bitmap>(data);
    faded->setPosition(200, 20);
    faded->setAlpha(0.5);
    for (auto& b : {whole, half, scaled, faded}) stage().addChild(b);
    stage().render();
    EXPECT_EQ(stagePixel(20, 20), BLUE);
    EXPECT_EQ(stagePixel(29, 29), BLUE);
    EXPECT_EQ(stagePixel(19, 20), RED);
    EXPECT_EQ(stagePixel(30, 20), RED);
    EXPECT_EQ(stagePixel(29, 30), RED);
    EXPECT_EQ(stagePixel(105, 25), BLUE);
    EXPECT_EQ(stagePixel(157, 28), BLUE);
    // The range takes in both pictures with uneven edges and some pixels around them. Edge pixels
    // may mix blue and red in whatever proportion, so only their alpha is checked: it must stay
    // 0xFF, because a partly covered edge must not replace what is below it with something
    // see-through.
    for (int x = 95; x < 175; x++)
        for (int y = 18; y < 38; y++) ASSERT_EQ(stagePixel(x, y) >> 24, 0xFFu) << "see-through at " << x << "," << y;
    expectNear(stagePixel(205, 25), 0xFF800080, 1, "half opaque picture");
}

TEST_F(RenderTest, ZeroScaleObjectDoesNotStopTheRestOfTheFrame) {
    auto flat = box("flat", 10, 10, 20, 20);
    // A scale of zero flattens the box to no width and gives a transform that cannot be inverted.
    // It is added first, so the second box shows whether painting goes on after it.
    flat->setScaleX(0);
    stage().addChild(flat);
    stage().addChild(box("after", 50, 10, 20, 20));
    stage().render();
    EXPECT_EQ(stagePixel(60, 20), RED);
}

TEST_F(RenderTest, ChangedPictureRepaintsItsBitmaps) {
    auto data = std::make_shared<BitmapData>(10, 10, false, 0xFF00FF00);
    auto a = std::make_shared<Bitmap>(data);
    auto b = std::make_shared<Bitmap>(data);
    a->setPosition(100, 100);
    b->setPosition(500, 100);
    stage().addChild(a);
    stage().addChild(b);
    stage().render();
    // Neither bitmap is touched here, only the picture they share, so the change has to reach
    // both. Their areas run from 100 to 110 and from 500 to 510 across; with the margin the extent
    // is 99..511, or 412 wide and 12 high.
    data->fillRect(Rect{0, 0, 10, 10}, 0xFFFF0000);
    EXPECT_EQ(stage().render(), (Rect{99, 99, 412, 12}));
    EXPECT_EQ(stagePixel(105, 105), RED);
    EXPECT_EQ(stagePixel(505, 105), RED);
}

TEST_F(RenderTest, QuarterTurnedGradientBoxRunsOverTheBoxHeight) {
    // A wide, low box: its gradient from red to blue goes from its top row to its bottom row.
    auto s = std::make_shared<Sprite>();
    // The quarter turn makes the gradient run down the 20 rows. If its length were still taken
    // from the width of 300, those rows would show only about a fifteenth of it and look nearly
    // all one colour.
    s->graphics().beginGradientFill(display::GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255},
                                    display::Graphics::createGradientBox(300, 20, geom::radians(M_PI / 2), 10, 10));
    s->graphics().drawRect(10, 10, 300, 20);
    stage().addChild(s);
    stage().render();
    // Rows are sampled at their centres, so the first is already 0.5 / 20 = 2.5% along, about 6
    // steps of 255, and row 20 is at 52.5%. The tolerance of 16 covers these offsets.
    expectNear(stagePixel(150, 10), 0xFFFF0000, 16, "top row");
    expectNear(stagePixel(150, 29), 0xFF0000FF, 16, "bottom row");
    expectNear(stagePixel(150, 20), 0xFF800080, 16, "middle row");
    EXPECT_EQ(stagePixel(12, 12), stagePixel(300, 12)) << "the same along a row";
}

// Claims that its own content is opaque over `claim` and draws nothing: what the stage fills
// there (or leaves as it was) shows.
class ClaimsOpaque : public Sprite {
public:
    // In the object's own coordinates, so the stage has to carry it through position, scale and
    // containers before relying on it.
    Rect claim;
    Rect opaqueContentBounds() const override { return claim; }
};

struct OpaqueCase {
    const char* name;
    // A plain function pointer, so the case lambdas cannot capture anything and get what they need
    // as arguments. `self` is the owning pointer to the same object as `o`, needed where the
    // object has to be put into another container.
    void (*arrange)(ClaimsOpaque& o, display::Stage& stage, std::shared_ptr<ClaimsOpaque>& self);
    bool filled; // whether the stage's colour is filled under it
};
// Lets GoogleTest show the case by its name in failure messages instead of dumping the bytes of
// the struct.
void PrintTo(const OpaqueCase& c, std::ostream* os) { *os << c.name; }

// Moves `self` into a new container on the stage; the container.
std::shared_ptr<Sprite> holdIn(display::Stage& stage, const std::shared_ptr<ClaimsOpaque>& self) {
    // The container stays at the stage's origin with no scale, so the object keeps its place on
    // the stage until the caller changes the container.
    auto holder = std::make_shared<Sprite>();
    stage.addChild(holder);
    holder->addChild(self);
    return holder;
}

class OpaqueContentTest : public RenderTest, public ::testing::WithParamInterface<OpaqueCase> {};

TEST_P(OpaqueContentTest, StageColourIsLeftOutOnlyUnderTrulyOpaqueContent) {
    auto o = std::make_shared<ClaimsOpaque>();
    o->claim = Rect{0, 0, 40, 40};
    o->setPosition(100, 100);
    stage().addChild(o);
    GetParam().arrange(*o, stage(), o);
    stage().render();
    // The mark is poked between two full paints. The object draws nothing, so the second paint
    // either fills the pixel with white or leaves the mark, which tells directly whether the
    // stage's colour was left out there.
    pokeStagePixel(120, 120, MARK);
    stage().invalidateAll();
    stage().render();
    EXPECT_EQ(stagePixel(120, 120), GetParam().filled ? WHITE : MARK);
}

// Pixel (120, 120) is the one that counts. Scaled by 0.6 the claim still spans 100..124 and covers
// it. Turned by 10 degrees it covers it as well, but is no longer an upright rectangle, so the
// fill is needed. At y 120.5 the claim covers only half of row 120, which therefore has to be
// filled.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueContentTest,
    ::testing::Values(
        OpaqueCase{"Plain", [](ClaimsOpaque&, display::Stage&, std::shared_ptr<ClaimsOpaque>&) {}, false},
        OpaqueCase{"ScaledStaysARectangle",
                   [](ClaimsOpaque& o, display::Stage&, std::shared_ptr<ClaimsOpaque>&) { o.setScale(0.6); }, false},
        OpaqueCase{"Hidden",
                   [](ClaimsOpaque& o, display::Stage&, std::shared_ptr<ClaimsOpaque>&) { o.setVisible(false); }, true},
        OpaqueCase{"HalfTransparent",
                   [](ClaimsOpaque& o, display::Stage&, std::shared_ptr<ClaimsOpaque>&) { o.setAlpha(0.5); }, true},
        OpaqueCase{
            "Turned",
            [](ClaimsOpaque& o, display::Stage&, std::shared_ptr<ClaimsOpaque>&) { o.setRotation(geom::degrees(10)); },
            true},
        OpaqueCase{"Clipped",
                   [](ClaimsOpaque& o, display::Stage&, std::shared_ptr<ClaimsOpaque>&) {
                       // Leaves stage 100..110 in both directions, so the tested pixel is outside
                       // what the object can show, even though its claim is unchanged.
                       o.setClipRect(Rect{0, 0, 10, 10});
                   },
                   true},
        OpaqueCase{"Masked",
                   [](ClaimsOpaque& o, display::Stage& stage, std::shared_ptr<ClaimsOpaque>&) {
                       auto m = std::make_shared<Sprite>();
                       m->graphics().beginFill(0);
                       m->graphics().drawRect(0, 0, 5, 5);
                       stage.addChild(m);
                       o.setMask(m);
                   },
                   true},
        OpaqueCase{"InsideAMovedContainer",
                   [](ClaimsOpaque& o, display::Stage& stage, std::shared_ptr<ClaimsOpaque>& self) {
                       // 50 for the container plus 50 for the object puts the claim back at
                       // 100..140, so the pixel is left unfilled only if the container's offset is
                       // counted in.
                       holdIn(stage, self)->setPosition(50, 50);
                       o.setPosition(50, 50);
                   },
                   false},
        OpaqueCase{"InsideAHalfTransparentContainer",
                   [](ClaimsOpaque&, display::Stage& stage, std::shared_ptr<ClaimsOpaque>& self) {
                       // The object's own alpha stays 1; the fill is needed because of the
                       // container, so the check has to look at the ancestors too.
                       holdIn(stage, self)->setAlpha(0.5);
                   },
                   true},
        OpaqueCase{"InsideAClippedContainer",
                   [](ClaimsOpaque&, display::Stage& stage, std::shared_ptr<ClaimsOpaque>& self) {
                       // The container is at the origin, so its clip ends at stage 110 and cuts
                       // the claim, which runs to 140, before the tested pixel.
                       holdIn(stage, self)->setClipRect(Rect{0, 0, 110, 110});
                   },
                   true},
        OpaqueCase{"AtAHalfPixelItsEdgeIsFilled",
                   [](ClaimsOpaque& o, display::Stage&, std::shared_ptr<ClaimsOpaque>&) { o.setPosition(100, 120.5); },
                   true}),
    [](const ::testing::TestParamInfo<OpaqueCase>& info) { return std::string(info.param.name); });

} // namespace
