/*
 * Keeps a growing list of lines and draws the latest of them through a cached image used as a ring
 * of pixel rows. appendLine only stores text and a style index; the drawing waits for
 * renderContent, which calls updateRing to catch up and then copies the ring to the target.
 * Changes of size, border or colour drop the ring, and the next frame rebuilds it from the lines
 * that still show. Styles are shared between lines and never removed, so the stored indexes stay
 * valid.
 */
#include "runtime/text/LogField.h"

#include "runtime/text/FontRegistry.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace runtime::text {
namespace {

// No more of a line than this is laid out: far more than the widest box shows.
constexpr size_t MAX_LAID_OUT_BYTES = 1024;

void setColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
    // 0xFF8000 becomes red 1.0, green 128/255 and blue 0.
    cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

// Valid UTF-8 of at most MAX_LINE_BYTES, cut at a character, with what was left out noted.
std::string keptText(std::string_view s) {
    std::string valid;
    if (g_utf8_validate(s.data(), gssize(s.size()), nullptr)) {
        valid.assign(s);
    } else {
        // A replacement character takes three bytes, so repair can lengthen the text; the limit is
        // checked after it.
        gchar* v = g_utf8_make_valid(s.data(), gssize(s.size()));
        valid = v;
        g_free(v);
    }
    if (valid.size() <= LogField::MAX_LINE_BYTES) return valid;
    // Searching back from one byte past the limit keeps a full 4096 bytes when a character ends
    // there. A three-byte character starting at byte 4095 would pass the limit, so the cut falls
    // at 4095.
    const char* end = g_utf8_find_prev_char(valid.data(), valid.data() + LogField::MAX_LINE_BYTES + 1);
    size_t cut = end ? size_t(end - valid.data()) : 0;
    // Worked out before the resize, which changes the size it needs. For 5000 ASCII bytes it says
    // 904 more; the note comes on top of the limit.
    std::string more = " ... (" + std::to_string(valid.size() - cut) + " bytes more)";
    valid.resize(cut);
    return valid + more;
}

} // namespace

LogField::LogField() = default;

LogField::~LogField() {
    // Each style owns one reference to its layout.
    for (auto& s : styles_)
        if (s.layout) g_object_unref(s.layout);
}

void LogField::appendLine(std::string_view text) { appendLine(text, defaultFormat_); }

void LogField::appendLine(std::string_view text, const TextFormat& format) {
    invalidate();
    uint32_t style = styleOf(format);
    size_t start = 0;
    for (;;) {
        size_t brk = text.find_first_of("\r\n", start);
        lines_.push_back(
            {keptText(text.substr(start, brk == std::string_view::npos ? std::string_view::npos : brk - start)),
             style});
        if (brk == std::string_view::npos) break;
        // "\r\n" counts as one break: in "a\r\nb" the break is at 1 and the next line starts at 3.
        // Text ending in a break adds an empty line after it.
        start = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
    }
}

const std::string& LogField::lineText(size_t i) const { return lines_.at(i).text; }
// The reference points into styles_, so it holds only until a new format is added.
const TextFormat& LogField::lineFormat(size_t i) const { return styles_.at(lines_.at(i).format).format; }

// Finds the style by comparing formats and builds it on first use. Lines of the same format thus
// share one layout and one measured height.
uint32_t LogField::styleOf(const TextFormat& format) const {
    for (size_t i = 0; i < styles_.size(); i++)
        if (styles_[i].format == format) return uint32_t(i);
    Style s;
    s.format = format;
    s.layout = pango_layout_new(FontRegistry::instance().context(false));
    PangoFontDescription* font = pangoFontDescription(format);
    pango_layout_set_font_description(s.layout, font);
    pango_font_description_free(font);
    PangoAttrList* attrs = pango_attr_list_new();
    if (format.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    // Pango counts spacing in 1024ths, so 1.5 becomes 1536.
    if (format.letterSpacing != 0 && std::isfinite(format.letterSpacing))
        pango_attr_list_insert(attrs,
                               pango_attr_letter_spacing_new(int(std::lround(format.letterSpacing * PANGO_SCALE))));
    pango_layout_set_attributes(s.layout, attrs);
    pango_attr_list_unref(attrs);
    // One line's logical height is the font's, whatever the line says.
    pango_layout_set_text(s.layout, "Xg", 2);
    PangoRectangle logical;
    pango_layout_get_extents(s.layout, nullptr, &logical);
    double leading = std::isfinite(format.leading) ? std::clamp(format.leading, 0.0, 1000.0) : 0.0;
    // A text height of 14.2 with leading 2 gives 17 rows. The minimum of one row bounds
    // updateRing's walk back to at most as many lines as the ring has rows.
    s.height = std::max(1, int(std::ceil(logical.height / double(PANGO_SCALE) + leading)));
    styles_.push_back(s);
    return uint32_t(styles_.size() - 1);
}

int LogField::lineHeight(const TextFormat& format) const { return styles_[styleOf(format)].height; }

int LogField::ringWidth() const { return std::max(1, int(std::ceil(boxWidth_))); }
// A box 100 high leaves 96 rows. The result is at least 1, because it is an image height and the
// divisor that wraps ringHead_.
int LogField::innerHeight() const { return std::max(1, int(std::ceil(boxHeight_ - 2 * GUTTER))); }

void LogField::setSize(double width, double height) {
    // Written as a negation so that NaN becomes 0 along with negative sizes.
    if (!(width >= 0)) width = 0;
    if (!(height >= 0)) height = 0;
    if (width == boxWidth_ && height == boxHeight_) return;
    invalidate();
    boxWidth_ = width;
    boxHeight_ = height;
    dropRing();
    contentBoundsChanged();
}

void LogField::setBorder(bool v) {
    if (v == border_) return;
    invalidate();
    border_ = v;
    // The ring's outer columns carry the border, so it has to be drawn again.
    dropRing();
}

void LogField::setBorderColor(uint32_t rgb) {
    // The top byte is dropped before comparing, so 0xFF112233 and 0x112233 are the same colour.
    rgb &= 0xFFFFFF;
    if (rgb == borderColor_) return;
    invalidate();
    borderColor_ = rgb;
    dropRing();
}

void LogField::setBackgroundColor(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    if (rgb == backgroundColor_) return;
    invalidate();
    backgroundColor_ = rgb;
    dropRing();
}

void LogField::dropRing() const {
    // A null ring_ is what tells updateRing to start over; redrawRing then resets the head, fill
    // and line counters.
    ringPattern_.reset();
    ring_.reset();
}

// ---- the ring ----

void LogField::clearRows(cairo_t* cr, int y, int h) const {
    // Expects `y` inside the ring and `h` no larger than it. With 96 rows, y = 90 and h = 14 clear
    // rows 90 to 95 and then 0 to 7.
    int H = innerHeight(), W = ringWidth();
    auto rows = [&](double x, double w, uint32_t rgb) {
        setColor(cr, rgb);
        cairo_rectangle(cr, x, y, w, std::min(h, H - y));
        if (y + h > H) cairo_rectangle(cr, x, 0, w, y + h - H);
        cairo_fill(cr);
    };
    rows(0, W, backgroundColor_);
    if (border_) {
        rows(0, 1, borderColor_);
        rows(W - 1, 1, borderColor_);
    }
}

void LogField::drawLine(cairo_t* cr, const Line& line) const {
    const Style& s = styles_[line.format];
    int H = innerHeight();
    // A line taller than the ring is limited to its height, so it cannot wrap onto itself.
    int h = std::min(s.height, H);
    int y = ringHead_;
    clearRows(cr, y, h);
    size_t n = line.text.size();
    if (n > MAX_LAID_OUT_BYTES) {
        const char* end = g_utf8_find_prev_char(line.text.data(), line.text.data() + MAX_LAID_OUT_BYTES + 1);
        n = end ? size_t(end - line.text.data()) : 0;
    }
    // The layout is shared by the style's lines, so its text is set anew for each.
    pango_layout_set_text(s.layout, line.text.data(), int(n));
    setColor(cr, s.format.color);
    // A line that runs past the ring's last row goes on at its first.
    for (int top : {y, y - H}) {
        // With 96 rows, a 14-row line at 90 is drawn at 90 and again at -6, showing its first 6
        // rows and then its last 8. Without a wrap the second position lies outside and is
        // skipped.
        if (top + h <= 0 || top >= H) continue;
        cairo_save(cr);
        // Glyphs may reach beyond their line. The clip keeps them off neighbouring rows, which are
        // not redrawn, and off the right gutter.
        cairo_rectangle(cr, GUTTER, std::max(top, 0), std::max(boxWidth_ - 2 * GUTTER, 0.0),
                        std::min(top + h, H) - std::max(top, 0));
        cairo_clip(cr);
        cairo_move_to(cr, GUTTER, top);
        pango_cairo_show_layout(cr, s.layout);
        // Cairo's save and restore do not cover the path, so the point set by the move is cleared
        // here.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    // The next line goes in here, over the oldest rows: 90 + 14 in a ring of 96 gives 8.
    ringHead_ = (y + h) % H;
    ringFilled_ = std::min(ringFilled_ + h, H);
}

void LogField::redrawRing(size_t firstLine) const {
    core::ContextPtr context(cairo_create(ring_.get()));
    cairo_t* cr = context.get();
    ringHead_ = 0;
    ringFilled_ = 0;
    clearRows(cr, 0, innerHeight());
    for (size_t i = firstLine; i < lines_.size(); i++) drawLine(cr, lines_[i]);
    context.reset();
    cairo_surface_flush(ring_.get());
    drawnLines_ = lines_.size();
}

void LogField::updateRing() const {
    int H = innerHeight();
    bool fresh = !ring_;
    if (fresh) {
        ring_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ringWidth(), H));
        ringPattern_.reset(cairo_pattern_create_for_surface(ring_.get()));
    } else if (drawnLines_ == lines_.size()) {
        return;
    }
    // Back from the last line to where the shown area is full, or to the last line drawn.
    size_t first = lines_.size(), stop = fresh ? 0 : drawnLines_;
    // With 96 rows and lines of 14, seven lines (98 rows) are enough, so after a thousand appended
    // lines only the last seven are drawn.
    int height = 0;
    while (first > stop && height < H) height += styles_[lines_[--first].format].height;
    // When the new lines alone fill the ring, nothing old remains visible and starting again is
    // simplest.
    if (fresh || height >= H) {
        redrawRing(first);
        return;
    }
    // The new lines need fewer rows than the ring has, so the older rows stay and only the new
    // lines are drawn.
    core::ContextPtr context(cairo_create(ring_.get()));
    for (size_t i = drawnLines_; i < lines_.size(); i++) drawLine(context.get(), lines_[i]);
    context.reset();
    cairo_surface_flush(ring_.get());
    drawnLines_ = lines_.size();
}

void LogField::renderContent(cairo_t* cr, double alpha) const {
    if (boxWidth_ <= 0 || boxHeight_ <= 0) return;
    updateRing();
    int H = innerHeight();
    double W = boxWidth_;
    // Only rows are filled here: the ring holds the box's sides (a narrow, tall fill costs as
    // much as a wide one).
    auto fill = [&](double y, double h, uint32_t rgb) {
        if (h <= 0) return;
        setColor(cr, rgb, alpha);
        cairo_rectangle(cr, 0, y, W, h);
        cairo_fill(cr);
    };
    // The ring covers the rows from GUTTER to GUTTER + H. For a box 100 high these two fills are
    // the 2 rows above it and the 2 below.
    fill(0, GUTTER, backgroundColor_);
    fill(GUTTER + H, boxHeight_ - GUTTER - H, backgroundColor_);

    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // At scale 1 without rotation ring pixels match target pixels in size, so no smoothing is
    // needed.
    bool plain = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
    cairo_pattern_set_filter(ringPattern_.get(), plain ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    // The ring from its head down, then from its top: the oldest shown row first.
    auto piece = [&](int fromRow, double toY, int rows) {
        if (rows <= 0) return;
        cairo_matrix_t place;
        // A pattern matrix maps target positions to ring positions: with fromRow 8 and toY 2 it
        // adds 6, so target row 2 reads ring row 8.
        cairo_matrix_init_translate(&place, 0, fromRow - toY);
        cairo_pattern_set_matrix(ringPattern_.get(), &place);
        cairo_set_source(cr, ringPattern_.get());
        cairo_save(cr);
        cairo_rectangle(cr, 0, toY, W, rows);
        cairo_clip(cr);
        if (alpha < 1) {
            cairo_paint_with_alpha(cr, alpha);
        } else {
            // The ring is opaque: copying it is the same as compositing it, and faster; the
            // piece's clip bounds the copy.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
        }
        cairo_restore(cr);
    };
    // Until the ring has come round, its rows are already in order from the top and those not yet
    // used show the background.
    if (ringFilled_ < H) {
        piece(0, GUTTER, H);
    } else {
        // With 96 rows and the head at 8, rows 8 to 95 go to y = 2 and rows 0 to 7 to y = 90. A
        // head of 0 leaves the second piece empty.
        piece(ringHead_, GUTTER, H - ringHead_);
        piece(0, GUTTER + H - ringHead_, ringHead_);
    }

    if (border_) {
        fill(0, 1, borderColor_);
        fill(boxHeight_ - 1, 1, borderColor_);
        // The sides between the ring and the top and bottom rows.
        setColor(cr, borderColor_, alpha);
        // For a box 100 high these are rows 1 and 98. Rows 0 and 99 are already filled, so a
        // translucent border is not laid twice on the same pixel.
        for (double x : {0.0, W - 1})
            for (auto [y, h] : {std::pair<double, double>{1, GUTTER - 1}, {GUTTER + H, boxHeight_ - GUTTER - H - 1}}) {
                if (h <= 0) continue;
                cairo_rectangle(cr, x, y, 1, h);
                cairo_fill(cr);
            }
    }
}

} // namespace runtime::text
