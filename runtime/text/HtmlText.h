#pragma once
// Hand-written: turns the html-like text of text fields (<b>, <i>, <u>, <font color size face>,
// <br>, <p align>) into Pango markup. HTML parsers build documents with implied structure this
// text does not have, and Pango's markup is strict XML, so the small tolerant reading is ours.
#include "runtime/text/TextFormat.h"

#include <optional>
#include <string>
#include <string_view>

namespace runtime::text {

class HtmlText {
public:
    struct Converted {
        std::string markup;             // valid Pango markup
        std::string plain;              // the same text without any tags
        std::optional<TextAlign> align; // the first <p align> with a known name
    };

    // Known tags become markup, unknown tags vanish (their content stays), text is escaped,
    // entities (&lt; &gt; &amp; &quot; &apos; &nbsp; &#N; &#xN;) are decoded; anything that
    // does not read as a tag or entity is shown as written. Tags left open are closed at the
    // end, a closing tag without its opening tag is ignored. Without `multiline`, <br> and
    // paragraphs start no new line. `html` must be valid UTF-8.
    static Converted convert(std::string_view html, bool multiline);
};

} // namespace runtime::text
