#pragma once
// Hand-written: a text box of the display tree in the manner of classic text fields (a box
// with a 2 px gutter, auto-sizing, word wrap, html-like runs, background and border). Pango
// lays the text out and draws it; the field keeps its layout across frames and changes it only
// when the text, the format or the box width changes. A selectable field selects by press-drag,
// highlights the selection and copies it to the clipboard on Ctrl+C.
#include "runtime/core/Registration.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextFormat.h"

#include <pango/pango.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::text {

// How the box follows its text: not at all, or keeping its left edge, centre or right edge.
// With word wrap only the height follows.
enum class AutoSize { None, Left, Center, Right };

class TextField : public display::DisplayObject {
public:
    // Space between the box's edges and the text.
    static constexpr double GUTTER = 2;

    TextField();
    ~TextField() override;
    TextField(const TextField&) = delete;
    TextField& operator=(const TextField&) = delete;

    // The shown text without markup.
    const std::string& text() const { return text_; }
    // Shows plain text in the default format. Bad UTF-8 bytes and NUL characters show as U+FFFD.
    void setText(std::string_view text);
    // Shows html-like text (see HtmlText) over the default format; its tags win over the
    // format. Text that Pango still refuses shows plain, without its tags.
    void setHtmlText(std::string_view html);

    // The format of text set from now on; the shown text keeps its format.
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& format) { defaultFormat_ = format; }
    // The format of the whole shown text (until the next setText / setHtmlText).
    const TextFormat& textFormat() const { return format_; }
    void setTextFormat(const TextFormat& format);

    // The box in own coordinates (DisplayObject::width()/height() read it scaled, in the
    // parent's coordinates). A new box is 100 x 100.
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setWidth(double w);
    void setHeight(double h);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize a);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    // Without it, html <br> and paragraphs start no new line (line breaks of plain text and of
    // the html source always do).
    bool multiline() const { return multiline_; }
    void setMultiline(bool v);

    // Size of the laid-out text (0 x 0 for no text).
    double textWidth() const;
    double textHeight() const;

    // Embedded: only the bundled fonts may draw this field; otherwise the device fonts.
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v);
    bool selectable() const { return selectable_; }
    void setSelectable(bool v);

    // The selection, in characters of the shown text (begin == end: nothing selected). A press
    // on a selectable field puts both ends at the character boundary nearest the pointer; while
    // the button is held the end follows the pointer over the whole stage: past the box's left
    // or right edge to the start or end of that line, above or below the box to the start or
    // end of the text. Ctrl+C copies a selection that is not empty. A press anywhere else, a
    // new text, the field turning unselectable or leaving the stage drops the selection.
    int selectionBeginIndex() const;
    int selectionEndIndex() const;
    std::string selectedText() const;
    // Behind the selected characters.
    static constexpr uint32_t SELECTION_COLOR = 0x99C9FF;

    bool background() const { return background_; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb);
    bool border() const { return border_; }
    void setBorder(bool v);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb);

    // The field's laid-out Pango layout (owned by the field).
    PangoLayout* pangoLayout() const;

    bool isInteractive() const override { return true; }
    display::Rect contentBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }
    // The whole box takes the pointer, not only the glyphs.
    bool hitTestContent(double lx, double ly) const override { return contentBounds().contains(lx, ly); }
    void renderContent(cairo_t* cr, double alpha) const override;

    // "width" and "height" tween the box, like setWidth / setHeight.
    bool getTweenProperty(std::string_view name, double& value) const override;
    bool setTweenProperty(std::string_view name, double value) override;

private:
    struct Metrics {
        double textWidth = 0, textHeight = 0;
        double offsetX = GUTTER; // where the layout's origin sits in the box
        bool overflows = false;  // ink reaches outside the box: drawing needs a clip
    };

    void convertHtml();
    void rebuild();
    // The byte offset of the character boundary nearest a point of the box.
    size_t indexAt(double lx, double ly) const;
    void pressed(const events::Event& e);
    void dragTo(double stageX, double stageY);
    // Listens to `type` wherever on the stage it is sent, even where a listener stops it, until
    // the selection is dropped.
    void watchStage(const char* type, const events::Listener& listener);
    void dropSelection();
    void drawSelection(cairo_t* cr, double alpha, const Metrics& m) const;
    void applyWidth();
    void applyAutoSize();
    const Metrics& metrics() const;
    TextAlign effectiveAlign() const;

    std::string text_;
    std::optional<std::string> html_; // the html source when the text came from html
    TextFormat defaultFormat_, format_;
    PangoAttrList* htmlAttrs_ = nullptr;
    std::optional<TextAlign> htmlAlign_;
    bool htmlColors_ = false; // some runs carry their own colour

    double boxWidth_ = 100, boxHeight_ = 100;
    AutoSize autoSize_ = AutoSize::None;
    bool wordWrap_ = false, multiline_ = false, embedFonts_ = false, selectable_ = true;
    bool background_ = false, border_ = false;
    uint32_t backgroundColor_ = 0xFFFFFF, borderColor_ = 0x000000;

    // Byte offsets of where the selection began and where it ends now.
    size_t anchor_ = 0, caret_ = 0;
    bool dragging_ = false;
    std::vector<core::Registration> stageWatch_;

    PangoLayout* layout_ = nullptr;
    mutable Metrics metrics_;
    mutable bool metricsValid_ = false;
};

} // namespace runtime::text
