#include "engine/menu/MenuItemBase.h"

#include "engine/ExternalAPIManager.h"
#include "engine/GameState.h"
#include "engine/core/DataXML.h"
#include "engine/core/NumberText.h"
#include "engine/core/Utility.h"
#include "engine/externalAPIs/LoadingScreen.h"
#include "engine/menu/ElementReader.h"
#include "engine/menu/MenuAssets.h"
#include "engine/menu/MenuText.h"
#include "runtime/core/Log.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/DropShadowFilter.h"
#include "runtime/tween/Easing.h"

#include <cmath>

namespace engine::menu {

using core::Utility;
using runtime::core::Log;
namespace ev = runtime::events;

namespace {

// Values that the visibility rules compare with, made once.
const GameValue& textFalse() {
    static const GameValue v("false");
    return v;
}
const GameValue& textTrue() {
    static const GameValue v("true");
    return v;
}
const GameValue& zero() {
    static const GameValue v(0);
    return v;
}
const GameValue& one() {
    static const GameValue v(1);
    return v;
}

// Takes `name` from `node` into `field` when the node carries it.
void take(const pugi::xml_node& node, const char* name, std::string& field) {
    pugi::xml_attribute a = node.attribute(name);
    // An attribute that is present but empty still overwrites the field, with an empty text.
    if (!a.empty()) field = a.as_string();
}

// Only attributes the node carries are written, so several nodes can be applied one after another
// to the same shadow, each changing just what it names.
void takeShadowAttributes(const pugi::xml_node& node, runtime::filters::DropShadowFilter& f) {
    auto num = [&](const char* name, double& field) {
        if (ElementReader::has(node, name)) field = ElementReader::number(node, name, field);
    };
    if (ElementReader::has(node, "color"))
        f.color = ElementReader::color(Utility::replaceText(ElementReader::text(node, "color")));
    num("angle", f.angle);
    num("alpha", f.alpha);
    num("blurX", f.blurX);
    num("blurY", f.blurY);
    num("distance", f.distance);
    num("strength", f.strength);
    if (ElementReader::has(node, "quality")) {
        double q = ElementReader::number(node, "quality", f.quality);
        // Clamping comes before the conversion because a double outside the int range must not be
        // cast. A quality of 20 becomes 15, 2.7 becomes 2, and NaN or infinity becomes 0.
        f.quality = std::isfinite(q) ? int(std::clamp(q, 0.0, 15.0)) : 0;
    }
    // Read and kept, but the shadow is always outer and never knocks out.
    if (ElementReader::has(node, "inner")) f.inner = ElementReader::isTrue(node, "inner");
    if (ElementReader::has(node, "knockout")) f.knockout = ElementReader::isTrue(node, "knockout");
}

// Drop shadows are compared by value, since each rebuild makes new objects; if either side is not
// a drop shadow, only the same pointer counts as equal.
bool sameShadow(const runtime::filters::BitmapFilterPtr& a, const runtime::filters::BitmapFilterPtr& b) {
    auto* x = dynamic_cast<const runtime::filters::DropShadowFilter*>(a.get());
    auto* y = dynamic_cast<const runtime::filters::DropShadowFilter*>(b.get());
    if (!x || !y) return a == b;
    return x->distance == y->distance && x->angle == y->angle && x->color == y->color && x->alpha == y->alpha &&
           x->blurX == y->blurX && x->blurY == y->blurY && x->strength == y->strength && x->quality == y->quality &&
           x->inner == y->inner && x->knockout == y->knockout;
}

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

} // namespace

MenuItemBase::MenuItemBase(std::weak_ptr<MenuScreen> screen, pugi::xml_node element)
    : menuScreen_(std::move(screen)), myData_(element), medium_(ElementReader::text(element, "medium")) {}

MenuItemBase::~MenuItemBase() = default;

// Runs after the C++ constructor because self() needs an owning shared_ptr, and because virtual
// calls reach the subclass only once the object is complete.
void MenuItemBase::construct() {
    // The rules checkStates applies on every frame, read once.
    if ((hasVisibleOnHost_ = ElementReader::has(myData_, "visibleOnHost")))
        visibleOnHost_ = ElementReader::list(ElementReader::text(myData_, "visibleOnHost"));
    if ((hasHideOnHost_ = ElementReader::has(myData_, "hideOnHost")))
        hideOnHost_ = ElementReader::list(ElementReader::text(myData_, "hideOnHost"));
    // Splits a leading "!" off the variable name: "!muted" gives the key "muted" with negated set,
    // while "muted" gives the same key without it.
    auto key = [&](const char* name, bool& has, bool& negated, std::string& out) {
        if (!(has = ElementReader::has(myData_, name))) return;
        std::string_view k = ElementReader::text(myData_, name);
        negated = !k.empty() && k.front() == '!';
        out = std::string(negated ? k.substr(1) : k);
    };
    key("visibleVar", hasVisibleVar_, visibleNegated_, visibleKey_);
    key("enableVar", hasEnableVar_, enableNegated_, enableKey_);

    getDefaultValues();
    create();
    finishConstruction();
}

void MenuItemBase::finishConstruction() {
    std::weak_ptr<MenuItemBase> weak = self();
    addRegistration(core::ActionManager::registerScoped(
        "updateFilters", core::ActionCallback::make(0, 0, [weak](const std::vector<std::string>&) {
            if (auto w = weak.lock()) w->updateFilters();
        })));
    emulatedMouse_ = ElementReader::isTrue(core::DataXML::getConfig("mouseEmulation"), "enabled");
}

void MenuItemBase::onDispose() {
    if (pulse_) pulse_->kill();
    if (fadeIn_) fadeIn_->kill();
    pulse_.reset();
    fadeIn_.reset();
    // The registered animation outlives the item in the asset library; left playing off the
    // stage it would change its frame every frame for nothing.
    if (auto clip = std::dynamic_pointer_cast<runtime::display::MovieClip>(animation_); clip && clip->parent() == this)
        clip->stop();
}

void MenuItemBase::updateFilters() {
    if (disposed()) return;
    applyFilters();
}

bool MenuItemBase::registerClick(double, double) { return false; }

std::vector<ImageExport> MenuItemBase::exportPNG() { return {}; }

// ---- values ----

void MenuItemBase::getDefaultValues() {
    pullValuesFromNode(myData_);
    checkForStateOverrides();
}

// Attributes the node lacks leave the earlier values standing, which lets a state child override
// one value, such as the colour, and inherit the rest.
void MenuItemBase::pullValuesFromNode(const pugi::xml_node& node) {
    take(node, "action", myAction_);
    take(node, "color", myColor_);
    take(node, "rollover", myRolloverColor_);
    take(node, "text", myText_);
    if (ElementReader::has(node, "alpha")) myAlpha_ = ElementReader::number(node, "alpha", 1);
    // Font, size and alignment always come from the item itself.
    take(myData_, "font", myFont_);
    take(myData_, "align", myAlign_);
    take(myData_, "fontsize", myFontSize_);
}

void MenuItemBase::checkForStateOverrides() {
    const std::string_view itemKey = ElementReader::text(myData_, "varName");
    for (pugi::xml_node state : myData_.children("state")) {
        std::string_view key = ElementReader::has(state, "varName") ? ElementReader::text(state, "varName") : itemKey;
        if (GameState::get(key).looseEquals(GameValue(ElementReader::text(state, "varValue"))))
            pullValuesFromNode(state);
    }
}

// ---- creation ----

std::string MenuItemBase::pictureName() const {
    // Presence decides, not content: an empty id still wins over src. Placeholders are filled in
    // id alone.
    if (ElementReader::has(myData_, "id")) return Utility::replaceText(ElementReader::text(myData_, "id"));
    if (ElementReader::has(myData_, "src")) return std::string(ElementReader::text(myData_, "src"));
    return std::string(ElementReader::text(myData_, "source"));
}

double MenuItemBase::boxWidth() const { return finiteOrZero(ElementReader::number(myData_, "width", 0)); }
double MenuItemBase::boxHeight() const { return finiteOrZero(ElementReader::number(myData_, "height", 0)); }

void MenuItemBase::create() {
    // The pulse starts at once.
    if (ElementReader::text(myData_, "animation") == "pulse") fadeOutLoop();
    // An animation: the registered one itself, beneath everything.
    if (medium_ == "swf") {
        const std::string id(ElementReader::text(myData_, "id"));
        animation_ = MenuAssets::animation(id);
        if (animation_) {
            addChildAt(animation_, 0);
            // A disposed item stopped it; shown again it plays on from where it stood.
            if (auto clip = std::dynamic_pointer_cast<runtime::display::MovieClip>(animation_)) clip->play();
        } else
            Log::write("Animation not found: " + id);
    }
    // A text: the widget takes the pointer as a whole.
    if (medium_ == "text") {
        setMouseChildren(false);
        createText();
    }
    // A picture: when it is missing, creation stops here (no scale, filters, effects or polling).
    if (medium_ == "bitmap") {
        runtime::bitmap::BitmapDataPtr data = MenuAssets::picture(pictureName());
        if (!data) {
            Log::write("Bitmap data not found:---------" + ElementReader::print(myData_));
            return;
        }
        picture_ = std::make_shared<runtime::display::Bitmap>(data, true);
        addChild(picture_);
    }
    // A rectangle: a transparent hit area, or one filled in `color`.
    if (medium_ == "rect" || medium_ == "rectFilled") {
        bool filled = medium_ == "rectFilled";
        graphics().beginFill(filled ? ElementReader::color(myColor_) : 0x000000, filled ? 1.0 : 0.0);
        graphics().drawRect(0, 0, boxWidth(), boxHeight());
        graphics().endFill();
    }
    if (ElementReader::has(myData_, "scaleX")) setScaleX(ElementReader::number(myData_, "scaleX", 1));
    if (ElementReader::has(myData_, "scaleY")) setScaleY(ElementReader::number(myData_, "scaleY", 1));
    applyFilters();
    // The pointer-distance effect of an `interaction` child.
    for (pugi::xml_node interaction : myData_.children("interaction")) {
        if (ElementReader::text(interaction, "type") == "alphaMouse") alphaMouse_ = true;
        if (ElementReader::has(interaction, "distance"))
            alphaMouseDistance_ = ElementReader::number(interaction, "distance", alphaMouseDistance_);
    }
    // A fade-in from 0 after `fadeInAfter` seconds, else the opacity `alpha`.
    if (ElementReader::has(myData_, "fadeInAfter")) {
        setAlpha(0);
        runtime::tween::TweenOptions options;
        options.delay = ElementReader::number(myData_, "fadeInAfter", 0);
        options.ease = runtime::tween::Easing::easeOutCubic;
        fadeIn_ = runtime::tween::Tween::to(self(), FADE_IN_SECONDS, {{"alpha", 1}}, options);
    } else {
        setAlpha(myAlpha_);
    }
    listenToFrames();
    // The visibility and enabling rules, once now and then on every frame.
    checkStates();
}

void MenuItemBase::listenToFrames() {
    if (listeningToFrames_ || disposed()) return;
    listeningToFrames_ = true;
    std::weak_ptr<MenuItemBase> weak = self();
    addRegistration(listen(ev::Event::ENTER_FRAME, [weak](ev::Event&) {
        if (auto w = weak.lock(); w && !w->disposed()) w->enterFrame();
    }));
}

// The pulse uses the tween package's default ease (easeOutQuad) both ways: none is named for it.
void MenuItemBase::fadeOutLoop() {
    if (disposed()) return;
    std::weak_ptr<MenuItemBase> weak = self();
    runtime::tween::TweenOptions options;
    options.onComplete = [weak] {
        if (auto w = weak.lock()) w->fadeInLoop();
    };
    pulse_ = runtime::tween::Tween::to(self(), PULSE_HALF_SECONDS, {{"alpha", PULSE_LOW}}, options);
}

void MenuItemBase::fadeInLoop() {
    if (disposed()) return;
    std::weak_ptr<MenuItemBase> weak = self();
    runtime::tween::TweenOptions options;
    options.onComplete = [weak] {
        if (auto w = weak.lock()) w->fadeOutLoop();
    };
    pulse_ = runtime::tween::Tween::to(self(), PULSE_HALF_SECONDS, {{"alpha", 1}}, options);
}

// ---- filters ----

runtime::filters::BitmapFilterPtr MenuItemBase::getBitmapFilter(const pugi::xml_node& filter, bool rollover) {
    // The menus' own defaults: a soft, strong shadow right under the widget.
    auto f = std::make_shared<runtime::filters::DropShadowFilter>(0, 45, 0x000000, 1, 5, 5, 2, 3);
    // Layers are applied from general to specific: the defaults, the filter's own attributes, the
    // rollover child, then the matching modifiers. A modifier therefore also overrides a rollover
    // value.
    takeShadowAttributes(filter, *f);
    if (rollover)
        if (pugi::xml_node over = filter.child("rollover")) takeShadowAttributes(over, *f);
    for (pugi::xml_node modifier : filter.children("stateModifier"))
        if (GameState::get(ElementReader::text(modifier, "varName"))
                .looseEquals(GameValue(ElementReader::text(modifier, "varValue"))))
            takeShadowAttributes(modifier, *f);
    // The type is tested after the attributes are read, and the caller leaves a null result out of
    // its list.
    if (ElementReader::text(filter, "type") != "dropShadow") return nullptr;
    return f;
}

void MenuItemBase::buildFilters(bool rollover) {
    if (disposed() || !myData_.child("filter")) return;
    std::vector<runtime::filters::BitmapFilterPtr> list;
    for (pugi::xml_node filter : myData_.children("filter"))
        if (auto f = getBitmapFilter(filter, rollover)) list.push_back(std::move(f));
    // The same shadows again need no new picture.
    bool same = list.size() == myFilters_.size();
    for (size_t i = 0; same && i < list.size(); i++) same = sameShadow(list[i], myFilters_[i]);
    if (same) return;
    myFilters_ = list;
    setFilters(std::move(list));
}

void MenuItemBase::applyFilters() { buildFilters(false); }

// ---- per frame ----

void MenuItemBase::enterFrame() {
    if (alphaMouse_) pointerDistance();
    checkStates();
}

// Fades the widget by the pointer's distance from its centre, full within a third of the radius.
// With a radius of 100, a distance of 20 gives 1, 50 gives 1 - 16.7 / 50, about 0.67, and from
// about 83 on the result is 0.
void MenuItemBase::pointerDistance() {
    auto* s = stage();
    // Off the stage there is no pointer to measure, so the opacity stays as it is.
    if (!s) return;
    runtime::geom::Point p = globalToLocal({s->mouseX(), s->mouseY()});
    const double d = std::hypot(p.x - width() / 2, p.y - height() / 2);
    const double D = alphaMouseDistance_;
    double a;
    if (d < D / 3)
        a = 1;
    else if (d < D)
        a = std::max(0.0, 1 - (d - D / 3) / (D / 2));
    else
        a = 0;
    setAlpha(a);
}

void MenuItemBase::checkStates() {
    if (externalAPIs::LoadingScreen::gameInBuilder) {
        setVisible(true);
        return;
    }
    checkVisibility();
}

// The rules run in order and later ones override earlier ones: hideOnHost replaces the result of
// visibleOnHost, and visibleVar replaces both when its value is decisive.
void MenuItemBase::checkVisibility() {
    if (hasVisibleOnHost_ || hasHideOnHost_) {
        const GameValue host = GameState::get("host");
        auto listed = [&](const std::vector<std::string>& entries) {
            for (const std::string& e : entries)
                if (host.isText(e)) return true;
            return false;
        };
        if (hasVisibleOnHost_) setVisible(listed(visibleOnHost_));
        if (hasHideOnHost_) setVisible(!listed(hideOnHost_));
    }
    if (hasVisibleVar_) {
        const GameValue v = GameState::get(visibleKey_);
        bool hide = v.looseEquals(textFalse()) || v.looseEquals(zero());
        bool show = v.looseEquals(textTrue()) || v.looseEquals(one());
        // Negation swaps the two outcomes, so with "!muted" a value of "true" hides the widget.
        if (visibleNegated_) std::swap(hide, show);
        // A value that is neither kind of true nor false changes nothing, so the visibility set
        // before remains.
        if (hide) setVisible(false);
        if (show) setVisible(true);
    }
    if (hasEnableVar_) {
        const GameValue v = GameState::get(enableKey_);
        // Only the texts "false" and "true" are tested here, not 0 and 1 as for visibility; other
        // values keep the current flag.
        bool off = v.isText("false"), on = v.isText("true");
        if (enableNegated_) std::swap(off, on);
        if (off) active_ = false;
        if (on) active_ = true;
    }
}

// ---- text ----

void MenuItemBase::createText() {
    // A field made before goes first.
    if (textField_ && textField_->parent() == this) removeChild(textField_.get());
    textField_ = std::make_shared<runtime::text::TextField>();
    textField_->setEmbedFonts(ElementReader::text(myData_, "embedFont") != "false");
    // The values again, as a matching state may give other ones now.
    getDefaultValues();
    // The font "Arial" is always the device font.
    const std::string font = Utility::replaceText(myFont_);
    if (font == "Arial") textField_->setEmbedFonts(false);
    // The default format: font, size, colour and alignment with their placeholders filled.
    textFormat_ = runtime::text::TextFormat{};
    textFormat_.font = font;
    textFormat_.size = core::NumberText::parse(Utility::replaceText(myFontSize_));
    textFormat_.color = ElementReader::color(Utility::replaceText(myColor_));
    textFormat_.align =
        runtime::text::textAlignFromName(Utility::replaceText(myAlign_)).value_or(runtime::text::TextAlign::Left);
    textFormat_.bold = ElementReader::isTrue(myData_, "bold");
    if (ElementReader::has(myData_, "leading")) textFormat_.leading = ElementReader::number(myData_, "leading", 0);
    textField_->setDefaultTextFormat(textFormat_);
    // Not selectable unless asked; multi-line, wrapped, in the item box.
    bool selectable = ElementReader::isTrue(myData_, "selectable");
    textField_->setSelectable(selectable);
    if (selectable) setMouseChildren(true);
    textField_->setMultiline(true);
    textField_->setWordWrap(true);
    textField_->setWidth(boxWidth());
    textField_->setHeight(boxHeight());
    // A new field shows nothing yet, whatever an earlier one showed.
    textDrawn_ = false;
    setText();
    addChildAt(textField_, 0);
}

void MenuItemBase::getBaseText(std::string& out) { MenuText::fill(myText_, out); }

void MenuItemBase::setText() {
    getBaseText(baseText_);
    // Translated unless translations are skipped, then the placeholders filled again.
    if (GameState::get("skipTranslations").isText("true")) {
        shownText_.assign(baseText_);
    } else {
        // Asked on every call, since a translation may change at any time; the kept buffers
        // make an unchanged label allocate nothing.
        if (auto* manager = ExternalAPIManager::REFERENCE)
            manager->translateText(baseText_, translation_);
        else
            translation_.assign(baseText_);
        MenuText::fill(translation_, shownText_);
    }
    MenuText::fixXMLNewlines(shownText_);
    // Nothing is drawn again while the text stays the same.
    if (!textField_ || (textDrawn_ && shownText_ == lastText_)) return;
    textField_->setText(shownText_);
    lastText_.assign(shownText_);
    textDrawn_ = true;
    // Either kept at its size and centred, or shrunk to fit.
    if (GameState::get("skipTextResize").isText("true")) {
        textField_->setY((boxHeight() - textField_->textHeight()) / 2 - 1);
    } else {
        sizeText();
    }
}

// Shrinks the text until it fits its box, starting from the item's font size and measuring anew
// after each step.
void MenuItemBase::sizeText() {
    // 1
    double size = core::NumberText::parse(Utility::replaceText(myFontSize_));
    // The box in whole pixels.
    const double W = std::trunc(boxWidth()), H = std::trunc(boxHeight());
    // One size smaller at a time while the text does not fit, down to the smallest size.
    while (textField_->textWidth() > W || textField_->textHeight() > H) {
        size -= 1;
        // Written as a negated comparison so that a NaN size also ends the loop. From 10 the last
        // size tried is 3; the text may still overflow then.
        if (!(size >= SMALLEST_FONT_SIZE)) break;
        runtime::text::TextFormat f = textField_->textFormat();
        f.size = size;
        textField_->setTextFormat(f);
    }
    // 4
    textField_->setHeight(boxHeight() + 4);
    // Centred in the box.
    textField_->setY((boxHeight() - textField_->textHeight()) / 2 - 1);
}

// Changes the colour in two places: the default format for texts set later and the current format
// for the text on show. Each is read first and written back with only the colour altered, so a
// size reduced by sizeText() survives.
void MenuItemBase::setTextColor(const std::string& colorText) {
    if (!textField_) return;
    const uint32_t c = ElementReader::color(Utility::replaceText(colorText));
    textFormat_.color = c;
    runtime::text::TextFormat later = textField_->defaultTextFormat();
    later.color = c;
    textField_->setDefaultTextFormat(later);
    runtime::text::TextFormat shown = textField_->textFormat();
    shown.color = c;
    textField_->setTextFormat(shown);
}

void MenuItemBase::showPicture(const std::string& name) {
    // The old picture goes before the new one is looked up, so an unknown name leaves the widget
    // without a picture.
    if (picture_ && picture_->parent() == this) removeChild(picture_.get());
    picture_.reset();
    if (runtime::bitmap::BitmapDataPtr data = MenuAssets::picture(name)) {
        picture_ = std::make_shared<runtime::display::Bitmap>(data, true);
        addChild(picture_);
    }
}

} // namespace engine::menu
