/*
 * Lays out a block of text with Pango inside a box, draws it with cairo and tracks a mouse
 * selection over it. Setters that change the look call invalidate() before the drawn state
 * changes, then refresh what depends on it: rebuild() for text, format and fonts, applyWidth() for
 * wrapping. Measurements are cached in metrics_, so metricsValid_ must be cleared after a change
 * to the layout or the box and before metrics() is read again. The selection is a pair of byte
 * offsets into text_, which is why rebuild() drops it.
 */
#include "runtime/text/TextField.h"

#include "runtime/core/Log.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Keyboard.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/text/Clipboard.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/HtmlText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace runtime::text {
namespace {

// Pango lengths are integers in 1/PANGO_SCALE of a pixel: multiply on the way in, divide on the
// way out. As a double it keeps the divisions from truncating.
constexpr double UNITS = PANGO_SCALE;

// Valid UTF-8 (Pango cuts text at bad bytes): bad bytes and NUL characters become U+FFFD.
std::string cleanText(std::string_view s) {
    // With an explicit length the check also fails on an embedded NUL, so such text takes the
    // repair path below.
    if (g_utf8_validate(s.data(), gssize(s.size()), nullptr)) return std::string(s);
    gchar* valid = g_utf8_make_valid(s.data(), gssize(s.size()));
    std::string r(valid);
    g_free(valid);
    return r;
}

void setColor(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

gboolean isForeground(PangoAttribute* a, gpointer found) {
    if (a->klass->type == PANGO_ATTR_FOREGROUND) *static_cast<bool*>(found) = true;
    return FALSE; // keep every attribute
}

// Justify counts as left here; rebuild() switches justification on separately.
PangoAlignment pangoAlign(TextAlign a) {
    switch (a) {
    case TextAlign::Center: return PANGO_ALIGN_CENTER;
    case TextAlign::Right: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
    }
}

} // namespace

TextField::TextField() {
    rebuild();
    addEventListener(events::MouseEvent::MOUSE_DOWN, [this](events::Event& e) { pressed(e); });
    addEventListener(events::Event::REMOVED_FROM_STAGE, [this](events::Event&) { dropSelection(); });
}

TextField::~TextField() {
    if (layout_) g_object_unref(layout_);
    if (htmlAttrs_) pango_attr_list_unref(htmlAttrs_);
}

void TextField::setText(std::string_view text) {
    std::string t = cleanText(text);
    // Setting the same plain text again keeps the selection. A field showing html goes on even
    // when the characters match, because its runs and alignment must go.
    if (!html_ && t == text_ && format_ == defaultFormat_) return;
    invalidate();
    html_.reset();
    if (htmlAttrs_) pango_attr_list_unref(htmlAttrs_);
    htmlAttrs_ = nullptr;
    htmlAlign_.reset();
    htmlColors_ = false;
    text_ = std::move(t);
    format_ = defaultFormat_;
    rebuild();
}

void TextField::setHtmlText(std::string_view html) {
    std::string source = cleanText(html);
    // format_ is compared too: after setTextFormat() the same source has to be shown again in the
    // default format.
    if (html_ && *html_ == source && format_ == defaultFormat_) return;
    invalidate();
    html_ = std::move(source);
    format_ = defaultFormat_;
    convertHtml();
    rebuild();
}

// Derives text_, the attribute runs, the alignment and the colour flag from *html_, which must be
// set. The layout still holds the old text afterwards, so callers follow with rebuild().
void TextField::convertHtml() {
    HtmlText::Converted c = HtmlText::convert(*html_, multiline_);
    if (htmlAttrs_) pango_attr_list_unref(htmlAttrs_);
    // Stays null if the parse fails; the text then shows in the format alone.
    htmlAttrs_ = nullptr;
    char* plain = nullptr;
    GError* error = nullptr;
    if (pango_parse_markup(c.markup.c_str(), int(c.markup.size()), 0, &htmlAttrs_, &plain, nullptr, &error)) {
        text_ = plain;
        g_free(plain);
    } else {
        core::Log::write(std::string("text: html text shown without its tags, Pango refused its markup: ") +
                         (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        text_ = std::move(c.plain);
    }
    htmlAlign_ = c.align;
    htmlColors_ = false;
    // The filter serves as a search: its callback takes nothing out, so there is no resulting list
    // to free.
    if (htmlAttrs_) pango_attr_list_filter(htmlAttrs_, isForeground, &htmlColors_);
}

void TextField::setTextFormat(const TextFormat& format) {
    if (format == format_) return;
    invalidate();
    format_ = format;
    rebuild();
}

TextAlign TextField::effectiveAlign() const { return htmlAlign_.value_or(format_.align); }

// Brings the layout in line with the text, format and html state. The width is applied and the old
// measurements are discarded before applyAutoSize(), which would otherwise fit the box to the
// previous text.
void TextField::rebuild() {
    // Offsets into the old text mean nothing in the new one.
    dropSelection();
    PangoContext* context = FontRegistry::instance().context(embedFonts_);
    // A layout is tied to the context it was made with, so a different context needs a new layout.
    if (!layout_ || pango_layout_get_context(layout_) != context) {
        if (layout_) g_object_unref(layout_);
        layout_ = pango_layout_new(context);
    }

    PangoFontDescription* font = pangoFontDescription(format_);
    pango_layout_set_font_description(layout_, font);
    pango_font_description_free(font);

    // The format's runs come first, so the html runs (inserted after them) win.
    PangoAttrList* attrs = htmlAttrs_ ? pango_attr_list_copy(htmlAttrs_) : pango_attr_list_new();
    // attrs is a copy when there are html runs, so the format's runs do not pile up in htmlAttrs_
    // from one rebuild to the next.
    if (format_.underline) pango_attr_list_insert_before(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (format_.letterSpacing != 0 && std::isfinite(format_.letterSpacing))
        pango_attr_list_insert_before(attrs,
                                      pango_attr_letter_spacing_new(int(std::lround(format_.letterSpacing * UNITS))));
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);

    pango_layout_set_text(layout_, text_.data(), int(text_.size()));
    // The limits keep the conversion within an int: 10000 * 1024 = 10,240,000. Infinite or NaN
    // leading counts as 0.
    double leading = std::isfinite(format_.leading) ? std::clamp(format_.leading, -10000.0, 10000.0) : 0.0;
    pango_layout_set_spacing(layout_, int(std::lround(leading * UNITS)));
    TextAlign align = effectiveAlign();
    pango_layout_set_alignment(layout_, pangoAlign(align));
    pango_layout_set_justify(layout_, align == TextAlign::Justify);
    applyWidth();
    metricsValid_ = false;
    applyAutoSize();
}

void TextField::applyWidth() {
    if (wordWrap_) {
        // At least 1 pixel: a box 3 wide would give 3 - 4 = -1, and Pango takes a negative width
        // as no wrapping. The upper limit of 1e6 keeps the scaled value, 1.024e9, within an int.
        double inner = std::max(boxWidth_ - 2 * GUTTER, 1.0);
        pango_layout_set_width(layout_, int(std::min(inner, 1e6) * UNITS));
        pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout_, -1);
    }
}

// Measures on demand and caches until metricsValid_ is cleared. Wrapped text is aligned by Pango
// within the layout width, so offsetX stays at GUTTER; unwrapped text is placed here. Centred text
// 40 wide in a box of 100 has 100 - 4 - 40 = 56 to spare and starts at 2 + 28 = 30. Text wider
// than the box has no room and starts at the gutter.
const TextField::Metrics& TextField::metrics() const {
    if (metricsValid_) return metrics_;
    Metrics m;
    if (!text_.empty()) {
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout_, &ink, &logical);
        m.textWidth = logical.width / UNITS;
        m.textHeight = logical.height / UNITS;
        if (!wordWrap_) {
            // Pango aligns the lines among themselves; the block sits in the box by the same rule.
            TextAlign a = effectiveAlign();
            double share = a == TextAlign::Center ? 0.5 : a == TextAlign::Right ? 1.0 : 0.0;
            double room = std::max(boxWidth_ - 2 * GUTTER - m.textWidth, 0.0);
            m.offsetX = GUTTER + room * share - logical.x / UNITS;
        }
        // Ink extents decide, not logical ones, because glyphs can reach outside their logical
        // box.
        double x0 = m.offsetX + ink.x / UNITS, y0 = GUTTER + ink.y / UNITS;
        double x1 = x0 + ink.width / UNITS, y1 = y0 + ink.height / UNITS;
        m.overflows = x0 < 0 || y0 < 0 || x1 > boxWidth_ || y1 > boxHeight_;
    }
    metrics_ = m;
    metricsValid_ = true;
    return metrics_;
}

double TextField::textWidth() const { return metrics().textWidth; }
double TextField::textHeight() const { return metrics().textHeight; }

// Fits the box to the text plus gutters, and needs metricsValid_ to be right on entry. When a box
// of 100 shrinks to 60, shift is 40 for Right and 20 for Center, so the right edge or the centre
// stays put.
void TextField::applyAutoSize() {
    if (autoSize_ == AutoSize::None) return;
    const Metrics& m = metrics();
    double w = wordWrap_ ? boxWidth_ : m.textWidth + 2 * GUTTER;
    double h = m.textHeight + 2 * GUTTER;
    if (w == boxWidth_ && h == boxHeight_) return;
    // How far the left edge moves, in own coordinates, to keep the anchored edge in place.
    double shift = 0;
    if (!wordWrap_ && autoSize_ == AutoSize::Center) shift = (boxWidth_ - w) / 2;
    if (!wordWrap_ && autoSize_ == AutoSize::Right) shift = boxWidth_ - w;
    boxWidth_ = w;
    boxHeight_ = h;
    metricsValid_ = false;
    if (shift != 0) {
        // The shift is in own coordinates but the position is in the parent's, so it goes through
        // the matrix's x axis; with t.a = 2 and t.b = 0 a shift of 40 moves x by 80.
        display::Matrix t = matrix();
        setPosition(x() + t.a * shift, y() + t.b * shift);
    }
    contentBoundsChanged();
}

void TextField::setWidth(double w) {
    // Written as a negation so that NaN becomes 0 as well.
    if (!(w >= 0)) w = 0;
    if (w == boxWidth_) return;
    invalidate();
    boxWidth_ = w;
    // Line breaks depend on the width only when wrapping; otherwise just the offset has to be
    // measured anew. Without wrapping, auto size then replaces this width with the text's.
    if (wordWrap_) applyWidth();
    metricsValid_ = false;
    applyAutoSize();
    contentBoundsChanged();
}

void TextField::setHeight(double h) {
    if (!(h >= 0)) h = 0;
    if (h == boxHeight_) return;
    invalidate();
    boxHeight_ = h;
    metricsValid_ = false;
    // With auto size on, the height goes straight back to the text's.
    applyAutoSize();
    contentBoundsChanged();
}

void TextField::setAutoSize(AutoSize a) {
    if (a == autoSize_) return;
    invalidate();
    autoSize_ = a;
    applyAutoSize();
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    invalidate();
    wordWrap_ = v;
    applyWidth();
    metricsValid_ = false;
    applyAutoSize();
}

void TextField::setMultiline(bool v) {
    if (v == multiline_) return;
    multiline_ = v;
    // Plain text does not depend on multiline_; html is converted again from its stored source.
    if (!html_) return;
    invalidate();
    convertHtml();
    rebuild();
}

void TextField::setEmbedFonts(bool v) {
    if (v == embedFonts_) return;
    invalidate();
    embedFonts_ = v;
    rebuild();
}

void TextField::setBackground(bool v) {
    if (v == background_) return;
    invalidate();
    background_ = v;
}

void TextField::setBackgroundColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb == backgroundColor_) return;
    if (background_) invalidate();
    backgroundColor_ = rgb;
}

void TextField::setBorder(bool v) {
    if (v == border_) return;
    invalidate();
    border_ = v;
}

void TextField::setBorderColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb == borderColor_) return;
    if (border_) invalidate();
    borderColor_ = rgb;
}

// ---- selection ----

void TextField::setSelectable(bool v) {
    selectable_ = v;
    if (!v) dropSelection();
}

// Turns a byte offset into a character count: in "aéb" byte 3 is character 2, as é takes two
// bytes. The smaller offset is the beginning, since a backward drag puts caret_ before anchor_.
int TextField::selectionBeginIndex() const {
    return int(g_utf8_pointer_to_offset(text_.data(), text_.data() + std::min(anchor_, caret_)));
}

int TextField::selectionEndIndex() const {
    return int(g_utf8_pointer_to_offset(text_.data(), text_.data() + std::max(anchor_, caret_)));
}

std::string TextField::selectedText() const {
    const size_t begin = std::min(anchor_, caret_), end = std::max(anchor_, caret_);
    return text_.substr(begin, end - begin);
}

size_t TextField::indexAt(double lx, double ly) const {
    // The negated test sends NaN to the start of the text too.
    if (text_.empty() || !(ly >= 0)) return 0;
    if (ly > boxHeight_) return text_.size();
    const Metrics& m = metrics();
    // Past the left or right edge: the start or end of the line at that height.
    constexpr double FAR = 1e6;
    const double px = lx < 0 ? -FAR : lx > boxWidth_ ? FAR : lx - m.offsetX;
    const double py = std::min(ly - GUTTER, FAR);
    int index = 0, trailing = 0;
    // Pango gives the byte index of the character hit and how many characters to step over if the
    // point is in its trailing half. On the right half of é in "aéb" that is index 1 and trailing
    // 1, so the result is byte 3.
    pango_layout_xy_to_index(layout_, int(px * UNITS), int(py * UNITS), &index, &trailing);
    const char* at = text_.data() + std::clamp<size_t>(size_t(std::max(index, 0)), 0, text_.size());
    const char* end = text_.data() + text_.size();
    // The boundary after the character when the point lies in its trailing half.
    for (; trailing > 0 && at < end; trailing--) at = g_utf8_next_char(at);
    return size_t(std::min(at, end) - text_.data());
}

void TextField::pressed(const events::Event& e) {
    if (!selectable_) return;
    const auto& m = static_cast<const events::MouseEvent&>(e);
    display::Point p = globalToLocal({m.stageX, m.stageY});
    const size_t at = indexAt(p.x, p.y);
    if (at != anchor_ || at != caret_) invalidate();
    anchor_ = caret_ = at;
    dragging_ = true;
    // The watches outlive the button's release, because Ctrl+C and a press elsewhere come later. A
    // second press on the field finds them in place and must not add another set.
    if (!stageWatch_.empty()) return;
    watchStage(events::MouseEvent::MOUSE_MOVE, [this](events::Event& ev) {
        const auto& move = static_cast<events::MouseEvent&>(ev);
        // A release the field did not hear ends the drag too.
        if (!move.buttonDown) dragging_ = false;
        if (dragging_) dragTo(move.stageX, move.stageY);
    });
    watchStage(events::MouseEvent::MOUSE_UP, [this](events::Event& ev) {
        const auto& up = static_cast<events::MouseEvent&>(ev);
        if (dragging_) dragTo(up.stageX, up.stageY);
        dragging_ = false;
    });
    watchStage(events::MouseEvent::MOUSE_DOWN, [this](events::Event& ev) {
        // A press on the field itself is left to pressed(), which moves the selection.
        if (ev.target() != this) dropSelection();
    });
    // Keys as the stage hears them: one that the focused object kept to itself copies nothing.
    if (display::Stage* s = stage())
        stageWatch_.push_back(s->listen(events::KeyboardEvent::KEY_DOWN, [this](events::Event& ev) {
            const auto& key = static_cast<events::KeyboardEvent&>(ev);
            // Counts two up from A's key code, which relies on letter codes being consecutive.
            // With nothing selected the clipboard keeps its content.
            if (key.ctrlKey && key.keyCode == events::Keyboard::A + ('C' - 'A') && anchor_ != caret_)
                Clipboard::current().setText(selectedText());
        }));
}

// Moves only the caret end; anchor_ stays where the press put it, so a drag can run either way.
void TextField::dragTo(double stageX, double stageY) {
    display::Point p = globalToLocal({stageX, stageY});
    const size_t at = indexAt(p.x, p.y);
    if (at == caret_) return;
    invalidate();
    caret_ = at;
}

void TextField::watchStage(const char* type, const events::Listener& listener) {
    display::Stage* s = stage();
    if (!s) return;
    // Capture hears what is sent to any object on the stage; what is sent to the stage itself
    // reaches only its own listeners.
    stageWatch_.push_back(s->listen(type, listener, true));
    // An event sent to a deeper object can bubble up to this listener after the capture one has
    // heard it; the target test keeps it from being handled twice.
    stageWatch_.push_back(s->listen(type, [listener, s](events::Event& ev) {
        if (ev.target() == s) listener(ev);
    }));
}

void TextField::dropSelection() {
    dragging_ = false;
    // Ended after the loop: a watch may be the listener that runs now.
    auto ended = std::move(stageWatch_);
    // Has to end up empty: pressed() takes that as the sign to set the watches again.
    stageWatch_.clear();
    ended.clear();
    // With both ends equal no highlight was drawn, so no redraw is needed.
    if (anchor_ == caret_) {
        anchor_ = caret_ = 0;
        return;
    }
    anchor_ = caret_ = 0;
    invalidate();
}

void TextField::drawSelection(cairo_t* cr, double alpha, const Metrics& m) const {
    const int begin = int(std::min(anchor_, caret_)), end = int(std::max(anchor_, caret_));
    setColor(cr, SELECTION_COLOR, alpha);
    PangoLayoutIter* it = pango_layout_get_iter(layout_);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        const int lineStart = line->start_index, lineEnd = line->start_index + line->length;
        // In a do-while, continue jumps to the condition, so the iterator still moves on.
        if (lineEnd < begin || lineStart > end) continue;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        int* ranges = nullptr;
        int count = 0;
        pango_layout_line_get_x_ranges(line, std::max(begin, lineStart), std::min(end, lineEnd), &ranges, &count);
        for (int i = 0; i < count; i++)
            cairo_rectangle(cr, m.offsetX + ranges[2 * i] / UNITS, GUTTER + logical.y / UNITS,
                            (ranges[2 * i + 1] - ranges[2 * i]) / UNITS, logical.height / UNITS);
        g_free(ranges);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // One fill for the whole path, so overlapping rectangles are not blended twice at partial
    // opacity.
    cairo_fill(cr);
}

PangoLayout* TextField::pangoLayout() const {
    metrics(); // lays it out
    return layout_;
}

// Paints back to front: background, highlight, text, border.
void TextField::renderContent(cairo_t* cr, double alpha) const {
    if (boxWidth_ <= 0 || boxHeight_ <= 0) return;
    if (background_) {
        cairo_rectangle(cr, 0, 0, boxWidth_, boxHeight_);
        setColor(cr, backgroundColor_, alpha);
        cairo_fill(cr);
    }
    if (!text_.empty()) {
        const Metrics& m = metrics();
        // Runs with their own colour ignore the source's opacity: fade them as one picture.
        bool group = alpha < 1 && htmlColors_;
        bool selected = anchor_ != caret_;
        bool saved = m.overflows || group || selected;
        if (saved) cairo_save(cr);
        if (m.overflows || selected) {
            cairo_rectangle(cr, 0, 0, boxWidth_, boxHeight_);
            cairo_clip(cr);
        }
        if (selected) drawSelection(cr, alpha, m);
        if (group) cairo_push_group(cr);
        // Inside a group the text is drawn opaque, since the final paint applies alpha; applying
        // 0.5 in both places would give 0.25.
        setColor(cr, format_.color, group ? 1.0 : alpha);
        cairo_move_to(cr, m.offsetX, GUTTER);
        pango_cairo_show_layout(cr, layout_);
        cairo_new_path(cr); // drop the current point
        if (group) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        if (saved) cairo_restore(cr);
    }
    if (border_) {
        cairo_rectangle(cr, 0.5, 0.5, std::max(boxWidth_ - 1, 0.0), std::max(boxHeight_ - 1, 0.0));
        cairo_set_line_width(cr, 1);
        setColor(cr, borderColor_, alpha);
        cairo_stroke(cr);
    }
}

bool TextField::getTweenProperty(std::string_view name, double& value) const {
    if (name == "width")
        value = boxWidth_;
    else if (name == "height")
        value = boxHeight_;
    else
        return DisplayObject::getTweenProperty(name, value);
    return true;
}

// Goes through the setters, so tweened values get the same limits and auto-sizing.
bool TextField::setTweenProperty(std::string_view name, double value) {
    if (name == "width")
        setWidth(value);
    else if (name == "height")
        setHeight(value);
    else
        return DisplayObject::setTweenProperty(name, value);
    return true;
}

} // namespace runtime::text
