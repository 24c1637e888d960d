/*
 * Feeds HTML fragments to HtmlText::convert and checks the three results: Pango markup, the plain
 * text it shows, and the paragraph alignment. The expected strings fix how crossed or unclosed
 * tags are mended, which attributes survive and when a line break is kept.
 */
#include "runtime/text/HtmlText.h"

#include <gtest/gtest.h>

namespace runtime::text {
namespace {

// With multiline false, br and p leave no newline: a<br>b becomes ab.
struct Case {
    const char* html;
    bool multiline;
    const char* markup;
    const char* plain;
};

TEST(HtmlTextTest, ConvertsToEscapedNestedMarkup) {
    // Sizes become Pango units of 1/1024, so 18 gives 18432. A relative size such as -3, a colour
    // name or a five-digit colour is dropped and the text kept. When b closes over an open i, the
    // i is closed first and opened again after it, so the markup stays well nested.
    const Case cases[] = {
        {"<b>B</b><I>i</I><u>u</u>", true, "<b>B</b><i>i</i><u>u</u>", "Biu"},
        {"<font color=\"#FF8800\" size='18' face=\"Marker Felt Wide\">x</font>", true,
         "<span foreground=\"#FF8800\" size=\"18432\" font_family=\"Marker Felt Wide\">x</span>", "x"},
        {"<font face=\"A&quot;B\" color=red size=-3>x</font>", true, "<span font_family=\"A&quot;B\">x</span>", "x"},
        {"a<br>b<BR/>c", true, "a\nb\nc", "a\nb\nc"},
        {"a<br>b", false, "ab", "ab"},
        {"<p>one</p><p>two</p>three", true, "one\ntwo\nthree", "one\ntwo\nthree"},
        {"<p>one</p><p>two</p>", false, "onetwo", "onetwo"},
        {"x &lt;b&gt; &amp; &#x41;&#66;&nbsp;", true, "x &lt;b&gt; &amp; AB\u00A0", "x <b> & AB\u00A0"},
        {"<b>open <i>both", true, "<b>open <i>both</i></b>", "open both"},
        {"<b>x<i>y</b>z</i>", true, "<b>x<i>y</i></b><i>z</i>", "xyz"},
        {"</b>stray</font>", true, "stray", "stray"},
        {"<img src='a.png'>pic<a href=\"u\">link</a>", true, "piclink", "piclink"},
        {"1 < 2 > 0 & <3", true, "1 &lt; 2 &gt; 0 &amp; &lt;3", "1 < 2 > 0 & <3"},
        {"<b unterminated", true, "&lt;b unterminated", "<b unterminated"},
        {"<font color=\"#12345\">short</font>", true, "<span>short</span>", "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        HtmlText::Converted r = HtmlText::convert(c.html, c.multiline);
        EXPECT_EQ(r.markup, c.markup);
        EXPECT_EQ(r.plain, c.plain);
    }
}

TEST(HtmlTextTest, FirstKnownParagraphAlignmentCounts) {
    // The second line shows that an unknown value doesn't count as the first: middle is passed
    // over and the next paragraph decides, in whatever case its value is written.
    EXPECT_EQ(HtmlText::convert("<p align=\"center\">a</p><p align=\"right\">b</p>", true).align, TextAlign::Center);
    EXPECT_EQ(HtmlText::convert("<p align=\"middle\">a</p><p align='Justify'>b</p>", true).align, TextAlign::Justify);
    EXPECT_FALSE(HtmlText::convert("<p>a</p>", true).align.has_value());
}

} // namespace
} // namespace runtime::text
