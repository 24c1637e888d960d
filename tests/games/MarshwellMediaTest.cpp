// Invariants of the sample game's generated menu pictures, logo animations and sounds.
#include "tests/games/GeneratedContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace games_test;

namespace {

// A width of 0 means the picture has no prescribed size; its height is then ignored and only the
// actual width is held between 41 and 1023.
struct PictureCase {
    const char* file;
    int width, height;
    bool needsTransparency;
};

const PictureCase MENU_PICTURES[] = {
    {"menu/Bitmap0.png", 1024, 600, false}, // interface.jpg
    {"menu/Bitmap1.png", 0, 0, true},       // nextButton.png: a button of its own size
    {"menu/Bitmap2.png", 1024, 600, false}, // root.jpg
    {"menu/Bitmap3.png", 1024, 600, false}, // root.jpg, the one that stays
    {"menu/Bitmap4.png", 1024, 600, false}, // credits.jpg
    {"menu/Bitmap5.png", 1024, 600, false}, // pause.jpg
    {"menu/Bitmap6.png", 1024, 600, false}, // won.jpg
    {"menu/Bitmap7.png", 0, 0, false},      // choice1.jpg .. choice3.jpg: panels
    {"menu/Bitmap8.png", 0, 0, false},
    {"menu/Bitmap9.png", 0, 0, false},
    {"preloader/Bitmap0.png", 1024, 600, false}, // preloader.jpg
};

// Looks at every third pixel in both directions, 342 x 200 samples for a full screen picture.
// Fully transparent pixels are all 0 when premultiplied, so they add just one entry to the colour
// count.
TEST(MarshwellMenuPictures, HaveTheirSizesAndAreNotBlank) {
    for (const PictureCase& c : MENU_PICTURES) {
        SCOPED_TRACE(c.file);
        const Picture p(generatedDir() / c.file);
        if (c.width) {
            EXPECT_EQ(p.width(), c.width);
            EXPECT_EQ(p.height(), c.height);
        } else {
            EXPECT_GT(p.width(), 40);
            EXPECT_LT(p.width(), 1024);
        }
        std::map<uint32_t, int> colours;
        int transparent = 0;
        for (int y = 0; y < p.height(); y += 3)
            for (int x = 0; x < p.width(); x += 3) {
                ++colours[p.at(x, y)];
                if (p.alpha(x, y) == 0) ++transparent;
            }
        EXPECT_GT(colours.size(), 50u) << "a drawn picture, not a flat fill";
        if (c.needsTransparency) {
            EXPECT_GT(transparent, 0);
        }
        if (c.width == 1024) {
            EXPECT_EQ(transparent, 0) << "screen backgrounds are opaque";
        }
    }
}

// Ties the layout numbers in assets.json to each other and to the picture. With the scene at (11,
// 10) and 1002 x 500 in size, the dark points are (12, 11), (1011, 508) and (512, 260); the last
// one falls in the gap between the two pictures.
TEST(MarshwellMenuPictures, InGameBackgroundLeavesTheSceneAreaDark) {
    // Two 500x500 pictures with a 2 pixel gap at (11, 10); the bar lies below.
    const auto layout = assetList()["layout"];
    const Picture p(generatedDir() / "menu/Bitmap0.png");
    const int x0 = layout["sceneX"], y0 = layout["sceneY"], w = layout["sceneWidth"], h = layout["sceneHeight"];
    EXPECT_EQ(w, 2 * layout["pictureWidth"].get<int>() + layout["hGap"].get<int>());
    EXPECT_EQ(h, layout["pictureHeight"].get<int>());
    EXPECT_LE(y0 + h, layout["barY"].get<int>());
    for (auto [x, y] :
         {std::pair{x0 + 1, y0 + 1}, std::pair{x0 + w - 2, y0 + h - 2}, std::pair{x0 + w / 2, y0 + h / 2}})
        EXPECT_EQ(p.at(x, y) & 0xffffff, 0u) << x << "," << y;
}

// Frames are counted by probing names from _f00 upwards until one is missing, so a hole in the
// numbering ends the count there. Without any frame, the Picture constructor throws for frame 0.
TEST(MarshwellLogo, FourAnimationsOfEqualLengthThatMove) {
    for (int clip = 1; clip <= 4; ++clip) {
        SCOPED_TRACE("Movieclip" + std::to_string(clip));
        int frames = 0;
        while (fs::exists(
            generatedDir() / "logo" /
            ("Movieclip" + std::to_string(clip) + "_f" + (frames < 10 ? "0" : "") + std::to_string(frames) + ".png")))
            ++frames;
        EXPECT_GE(frames, 12);
        EXPECT_LE(frames, 24);
        auto frame = [&](int f) {
            return Picture(
                generatedDir() / "logo" /
                ("Movieclip" + std::to_string(clip) + "_f" + (f < 10 ? "0" : "") + std::to_string(f) + ".png"));
        };
        const Picture first = frame(0), last = frame(frames - 1);
        EXPECT_EQ(first.width(), 550);
        EXPECT_EQ(first.height(), 400);
        int changed = 0;
        // Every second pixel in both directions makes 55000 samples, of which just under one in a
        // hundred must differ clearly.
        for (int y = 0; y < 400; y += 2)
            for (int x = 0; x < 550; x += 2)
                if (channelDistance(first.at(x, y), last.at(x, y)) > 32) ++changed;
        EXPECT_GT(changed, 500) << "the first and last frames differ";
    }
}

struct SoundCase {
    const char* name;
    double minSeconds, maxSeconds;
};

const SoundCase SOUNDS[] = {
    {"music", 16, 30},     {"sceneAdvance", 0.3, 3}, {"gameWin", 1, 5},       {"startGame", 0.3, 3},
    {"hintShake", 0.2, 2}, {"hintReveal", 0.3, 3},   {"foundObject", 0.2, 2}, {"missedClick", 0.1, 1},
};

TEST(MarshwellSounds, AreAudibleUnclipped16BitWavesOfSensibleLength) {
    for (const SoundCase& c : SOUNDS) {
        SCOPED_TRACE(c.name);
        const Wav w(generatedDir() / "sounds" / (std::string(c.name) + ".wav"));
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.bitsPerSample, 16);
        EXPECT_EQ(w.sampleRate, 44100);
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        EXPECT_GE(w.seconds(), c.minSeconds);
        EXPECT_LE(w.seconds(), c.maxSeconds);
        double sum = 0;
        int peak = 0;
        for (int16_t s : w.samples) {
            sum += static_cast<double>(s) * s;
            // Widening to int first lets -32768 become 32768, which has no int16_t value, so a
            // sample at either end of the range fails the clipping check.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // This is the root mean square level. With no samples it is 0 / 0, a NaN, and the
        // comparison fails as it should.
        EXPECT_GT(std::sqrt(sum / w.samples.size()), 1000) << "clearly audible";
        EXPECT_LT(peak, 32767) << "not clipped";
        if (std::string(c.name) != "music") {
            // One-shot effects start and end in silence, so they neither click on nor off.
            for (int ch = 0; ch < w.channels; ++ch) {
                EXPECT_LT(std::abs(w.samples[ch]), 64);
                // The last frame starts channels samples before the end: of 88200 stereo samples
                // it is 88198 and 88199.
                EXPECT_LT(std::abs(w.samples[w.samples.size() - w.channels + ch]), 64);
            }
        }
    }
}

// Treats the music as a ring, with frame n read as frame 0, and compares the two bends that span
// the join with those found inside. Steady slopes bend by 0 (0, 100, 200), while a jump such as 0,
// 0, 1000 bends by 1000.
TEST(MarshwellSounds, MusicLoopsWithoutAClick) {
    const Wav w(generatedDir() / "sounds" / "music.wav");
    ASSERT_GT(w.frames(), 1000u);
    const size_t n = w.frames();
    for (int ch = 0; ch < w.channels; ++ch) {
        SCOPED_TRACE("channel " + std::to_string(ch));
        auto s = [&](size_t f) { return static_cast<double>(w.samples[(f % n) * w.channels + ch]); };
        // The bend of the wave (second difference) across the join must look like the bends
        // inside the loop: a click is a bend far beyond all of them.
        std::vector<double> bends;
        for (size_t f = 1; f + 1 < n; ++f) bends.push_back(std::fabs(s(f + 1) - 2 * s(f) + s(f - 1)));
        std::sort(bends.begin(), bends.end());
        // The limit is the 99.9th percentile and not the maximum, so a few sharp bends inside the
        // music cannot raise it. For 882000 frames there are 881998 bends and the limit is entry
        // 881116. The assertion on the frame count keeps the list filled.
        const double p999 = bends[bends.size() * 999 / 1000];
        // The first check is centred on the last frame, the second on frame 0; both use samples
        // from each side of the join.
        EXPECT_LE(std::fabs(s(0) - 2 * s(n - 1) + s(n - 2)), p999);
        EXPECT_LE(std::fabs(s(1) - 2 * s(0) + s(n - 1)), p999);
    }
}

} // namespace
