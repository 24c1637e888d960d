#pragma once
// Hand-written: a log view of the display tree that only grows. Lines are appended at its end,
// each in a format of its own, and never change; the view shows the latest lines, at its
// bottom once they fill it (until then from its top). Appending costs the same however long
// the log is: the view keeps a picture of what it shows as a ring of pixel rows, so a new line
// draws only itself and a frame copies the ring in two pieces. Lines do not wrap; what passes
// the right edge is cut off. The view is opaque: it fills its box with its background colour.
#include "runtime/core/OwnedHandles.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/text/TextFormat.h"

#include <cairo.h>
#include <pango/pango.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::text {

class LogField : public display::DisplayObject {
public:
    // Space between the box's edges and the text.
    static constexpr double GUTTER = 2;
    // The longest line kept, in bytes; what passes it is left out and its size noted instead.
    static constexpr size_t MAX_LINE_BYTES = 4096;

    LogField();
    ~LogField() override;
    LogField(const LogField&) = delete;
    LogField& operator=(const LogField&) = delete;

    // Appends `text` as a new line in the default format or in `format`; each line break in it
    // (\n, \r\n or \r) starts another line of the same format. Bad UTF-8 bytes show as U+FFFD.
    void appendLine(std::string_view text);
    void appendLine(std::string_view text, const TextFormat& format);

    size_t numLines() const { return lines_.size(); }
    // Line `i` (0 is the first) and its format; throws std::out_of_range past the last.
    const std::string& lineText(size_t i) const;
    const TextFormat& lineFormat(size_t i) const;

    // The format of lines appended from now on without one of their own.
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& format) { defaultFormat_ = format; }

    // The box in own coordinates (a new box is 100 x 100).
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setSize(double width, double height);
    bool border() const { return border_; }
    void setBorder(bool v);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb);

    // The height of one line of `format`, in whole pixels.
    int lineHeight(const TextFormat& format) const;

    bool isInteractive() const override { return true; }
    display::Rect contentBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    display::Rect opaqueContentBounds() const override { return contentBounds(); }
    bool hitTestContent(double lx, double ly) const override { return contentBounds().contains(lx, ly); }
    void renderContent(cairo_t* cr, double alpha) const override;

private:
    struct Line {
        std::string text;
        uint32_t format; // index into formats_
    };
    // A format in use, with the layout its lines are drawn with.
    struct Style {
        TextFormat format;
        PangoLayout* layout = nullptr;
        int height = 1; // of one line, leading included
    };

    uint32_t styleOf(const TextFormat& format) const;
    int ringWidth() const;
    int innerHeight() const;
    // Brings the ring up to the last line: draws the lines appended since, or draws it anew
    // from the first line that still shows.
    void updateRing() const;
    void redrawRing(size_t firstLine) const;
    void drawLine(cairo_t* cr, const Line& line) const;
    void clearRows(cairo_t* cr, int y, int h) const;
    void dropRing() const;

    std::deque<Line> lines_;
    mutable std::vector<Style> styles_;
    TextFormat defaultFormat_;
    double boxWidth_ = 100, boxHeight_ = 100;
    bool border_ = false;
    uint32_t borderColor_ = 0x000000, backgroundColor_ = 0xFFFFFF;

    // The ring: the shown area's pixel rows across the whole box, its sides included (opaque
    // ARGB32, which copies fastest onto the stage), the next line going in at row ringHead_.
    mutable core::SurfacePtr ring_;
    mutable core::PatternPtr ringPattern_;
    mutable int ringHead_ = 0;
    // Pixels of lines drawn into the ring since it was last cleared, up to its height: below
    // its height the ring has not come round yet and shows from its top.
    mutable int ringFilled_ = 0;
    mutable size_t drawnLines_ = 0;
};

} // namespace runtime::text
