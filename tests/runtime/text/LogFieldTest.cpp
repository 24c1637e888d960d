// The growing log view: its lines and their formats, what it keeps of bad and overlong text,
// which lines it shows (the first ones from its top, then the latest at its bottom), and that
// drawing it a line at a time gives the same picture as drawing it at once.
#include "tests/runtime/text/TextTestSupport.h"

#include "runtime/text/LogField.h"

#include <gtest/gtest.h>

namespace runtime::testing {
namespace {

using text::LogField;
using text::TextFormat;

TextFormat coloured(uint32_t rgb, double size = 10, bool bold = false) {
    TextFormat f = textFormat(size, "Arial", bold);
    f.color = rgb;
    return f;
}

class LogFieldTest : public TextFixture {
protected:
    std::shared_ptr<LogField> onStage(double x, double y, double w, double h) {
        auto f = std::make_shared<LogField>();
        f->setDefaultTextFormat(coloured(0x000000));
        f->setPosition(x, y);
        f->setSize(w, h);
        stage().addChild(f);
        return f;
    }
    // Whether some pixel of rows [y0, y1) and columns [x0, x1) is mostly `rgb`'s channel
    // (text is antialiased: the darkest pixels of a red glyph are red).
    bool inkOf(uint32_t rgb, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                uint32_t p = stageRgb(x, y);
                bool match = true;
                for (int shift : {16, 8, 0}) {
                    int want = channelOf(rgb, shift), got = channelOf(p, shift);
                    match = match && (want == 255 ? got > 200 : got < 80);
                }
                if (match) return true;
            }
        return false;
    }
};

TEST_F(LogFieldTest, EveryKindOfLineBreakStartsALineOfTheSameFormat) {
    auto f = onStage(0, 0, 200, 100);
    TextFormat red = coloured(0xFF0000, 16, true);
    f->appendLine("first");
    f->appendLine("a\nb\r\nc\rd", red);
    f->appendLine("");
    ASSERT_EQ(f->numLines(), 6u);
    const char* texts[] = {"first", "a", "b", "c", "d", ""};
    for (size_t i = 0; i < 6; i++) EXPECT_EQ(f->lineText(i), texts[i]) << i;
    EXPECT_EQ(f->lineFormat(0), coloured(0x000000));
    for (size_t i = 1; i < 5; i++) EXPECT_EQ(f->lineFormat(i), red) << i;
    EXPECT_EQ(f->lineFormat(5), coloured(0x000000));
    EXPECT_THROW(f->lineText(6), std::out_of_range);
    EXPECT_GT(f->lineHeight(red), f->lineHeight(coloured(0)));
}

TEST_F(LogFieldTest, BadBytesShowAsReplacementsAndOverlongLinesAreCutAtACharacter) {
    auto f = onStage(0, 0, 200, 100);
    f->appendLine("ok\xFF\xFEok");
    EXPECT_EQ(f->lineText(0), "ok\xEF\xBF\xBD\xEF\xBF\xBDok");
    // Two-byte characters with the bound in the middle of one.
    std::string longLine = "x";
    while (longLine.size() < 3 * LogField::MAX_LINE_BYTES) longLine += "\xC3\xA9";
    f->appendLine(longLine);
    const std::string& kept = f->lineText(1);
    EXPECT_LE(kept.size(), LogField::MAX_LINE_BYTES + 40);
    EXPECT_TRUE(g_utf8_validate(kept.data(), gssize(kept.size()), nullptr));
    size_t cut = kept.find(" ... (");
    ASSERT_NE(cut, std::string::npos) << "what was left out is noted";
    EXPECT_EQ(kept.substr(cut), " ... (" + std::to_string(longLine.size() - cut) + " bytes more)");
    stage().render(); // a line far wider than the box draws without trouble
}

TEST_F(LogFieldTest, ShowsTheFirstLinesFromItsTopThenTheLatestAtItsBottom) {
    auto f = onStage(10, 10, 200, 100);
    f->setBorder(true);
    int h = f->lineHeight(coloured(0));
    auto band = [&](int line) { return std::pair<int, int>{10 + 2 + line * h, 10 + 2 + (line + 1) * h}; };
    f->appendLine("MMMMMM", coloured(0xFF0000));
    f->appendLine("MMMMMM", coloured(0x00FF00));
    f->appendLine("MMMMMM", coloured(0x0000FF));
    stage().render();
    auto [r0, r1] = band(0);
    auto [b0, b1] = band(2);
    EXPECT_TRUE(inkOf(0xFF0000, 12, r0, 200, r1)) << "the first line at the top";
    EXPECT_TRUE(inkOf(0x0000FF, 12, b0, 200, b1));
    EXPECT_FALSE(inkOf(0x000000, 12, b1, 200, 108)) << "nothing below the last line yet";
    EXPECT_EQ(stageRgb(10, 50), 0x000000u) << "the border";
    EXPECT_EQ(stageRgb(11, 50), 0xFFFFFFu) << "the gutter";

    for (int i = 0; i < 40; i++) f->appendLine("MMMMMM line " + std::to_string(i));
    stage().render();
    // The stage fills nothing under the opaque view: the view itself repaints every pixel.
    for (int y = 10; y < 110; y++)
        for (int x = 10; x < 210; x += 7) pokeStagePixel(x, y, 0xFF123456);
    f->appendLine("MMMMMM", coloured(0xFF0000));
    stage().render();
    for (int y = 10; y < 110; y++)
        for (int x = 10; x < 210; x += 7)
            ASSERT_NE(stagePixel(x, y), 0xFF123456u) << "not repainted: " << x << "," << y;
    // The box's last whole line ends at its bottom gutter.
    EXPECT_TRUE(inkOf(0xFF0000, 12, 10 + 100 - 2 - h, 200, 10 + 100 - 2)) << "the latest line at the bottom";
    EXPECT_FALSE(inkOf(0xFF0000, 12, 12, 200, 10 + 100 - 2 - h)) << "the first lines have gone from the view";
    EXPECT_FALSE(inkOf(0x0000FF, 12, 12, 200, 108));
}

TEST_F(LogFieldTest, DrawnALineAtATimeItLooksAsDrawnAtOnce) {
    // Lines of two heights, so that the ring comes round at every row offset; some frames get
    // one line, one frame more lines than the view holds.
    auto stepwise = onStage(0, 0, 250, 130);
    auto atOnce = onStage(300, 0, 250, 130);
    std::vector<std::pair<std::string, TextFormat>> lines;
    for (int i = 0; i < 60; i++)
        lines.push_back({"line " + std::to_string(i) + std::string(size_t(i % 7), 'W'),
                         i % 3 == 0 ? coloured(0xFF0000, 16, true) : coloured(0x000000)});
    for (size_t i = 0; i < lines.size(); i++) {
        stepwise->appendLine(lines[i].first, lines[i].second);
        if (i < 20 || i > 40) stage().render();
    }
    stage().render();
    for (auto& [text, format] : lines) atOnce->appendLine(text, format);
    stage().render();
    for (int y = 0; y < 130; y++)
        for (int x = 0; x < 250; x++) ASSERT_EQ(stageRgb(x, y), stageRgb(300 + x, y)) << "at " << x << "," << y;
}

} // namespace
} // namespace runtime::testing
