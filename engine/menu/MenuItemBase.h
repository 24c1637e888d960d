#pragma once
// The widget of a menu item of type "static" and the base of every other menu widget: reads the
// attributes all items share, draws the item's medium (an animation, a text, a picture or a
// rectangle), applies drop shadows, runs the pulse, fade-in and pointer-distance effects, and
// polls the game state on every frame for its visibility and enabled state.
//
// Construction has three phases, so that a subclass's own steps see what `create` drew: the C++
// constructor only stores the screen and the element; construct() reads the values
// (getDefaultValues), runs the virtual create() and registers the widget's own "updateFilters"
// callback; then finishConstruction(), which each subclass extends after its base, runs the
// subclass's own steps. Widgets are made through make<T>() only.
//
// dispose() ends everything the widget started (per-frame polling, its "updateFilters"
// registration, the pulse and fade-in tweens, and what subclasses add); a disposed widget stays
// drawn, and steps still running when an action disposed it finish without restarting any of it.
#include "engine/GameValue.h"
#include "engine/core/ActionManager.h"
#include "engine/core/EmulatedMouseClickInterface.h"
#include "engine/menu/ImageExport.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/filters/BitmapFilter.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace engine::menu {

class MenuScreen;

class MenuItemBase : public runtime::display::Sprite,
                     public core::EmulatedMouseClickInterface,
                     public runtime::core::Disposable {
public:
    // The pulse fades between these opacities, half a second each way.
    static constexpr double PULSE_LOW = 0.2;
    static constexpr double PULSE_HALF_SECONDS = 0.5;
    static constexpr double FADE_IN_SECONDS = 1.0;
    // Texts shrink one unit at a time down to this size.
    static constexpr double SMALLEST_FONT_SIZE = 3;

    template <class T>
    static std::shared_ptr<T> make(std::weak_ptr<MenuScreen> screen, pugi::xml_node element) {
        std::shared_ptr<T> widget(new T(std::move(screen), element));
        widget->construct();
        return widget;
    }
    ~MenuItemBase() override;

    // Builds the filters again (the action "updateFilters" reaches every live widget here).
    void updateFilters();
    // A plain widget takes no emulated click.
    bool registerClick(double x, double y) override;
    // Pictures for an authoring tool; a plain widget has none.
    virtual std::vector<ImageExport> exportPNG();

    const pugi::xml_node& myData() const { return myData_; }
    std::shared_ptr<MenuScreen> menuScreen() const { return menuScreen_.lock(); }
    const std::string& myAction() const { return myAction_; }
    const std::string& myColor() const { return myColor_; }
    const std::string& myRolloverColor() const { return myRolloverColor_; }
    const std::string& myText() const { return myText_; }
    double myAlpha() const { return myAlpha_; }
    bool active() const { return active_; }
    bool emulatedMouse() const { return emulatedMouse_; }
    const std::shared_ptr<runtime::text::TextField>& textField() const { return textField_; }
    const std::string& lastText() const { return lastText_; }
    const std::shared_ptr<runtime::display::Bitmap>& picture() const { return picture_; }
    const runtime::display::DisplayObjectPtr& animation() const { return animation_; }
    const std::vector<runtime::filters::BitmapFilterPtr>& myFilters() const { return myFilters_; }
    const std::string& medium() const { return medium_; }

    // The drop shadow of a `filter` element (and, for `rollover`, its first `rollover` child),
    // with the `stateModifier` children that match the game state; null for another type.
    static runtime::filters::BitmapFilterPtr getBitmapFilter(const pugi::xml_node& filter, bool rollover = false);

protected:
    MenuItemBase(std::weak_ptr<MenuScreen> screen, pugi::xml_node element);

    // The end of the widget's activity beyond its registrations (its tweens, its animation).
    void onDispose() override;
    // The subclass's own construction steps, after create(); overrides call their base first.
    virtual void finishConstruction();
    virtual void create();
    virtual void applyFilters();
    virtual void checkStates();
    virtual void enterFrame();
    // The text before translation: `myText` with its placeholders filled.
    virtual void getBaseText(std::string& out);

    void getDefaultValues();
    void pullValuesFromNode(const pugi::xml_node& node);
    void checkForStateOverrides();
    void fadeOutLoop();
    void fadeInLoop();
    void createText();
    // Translates, fills and draws the text; nothing is drawn again while it stays the same.
    void setText();
    void sizeText();

    // Per-frame polling from now on (once, however often asked).
    void listenToFrames();
    // Builds the filter list, with the rollover variants or without.
    void buildFilters(bool rollover);
    // The shown and later texts in this colour (a colour text, placeholders filled).
    void setTextColor(const std::string& colorText);
    // The picture named `name` shown, replacing the one shown before (nothing when not found).
    void showPicture(const std::string& name);
    // The name of the picture creation shows: `id` with placeholders filled, else `src`, else `source`.
    std::string pictureName() const;
    std::shared_ptr<MenuItemBase> self() { return std::static_pointer_cast<MenuItemBase>(shared_from_this()); }
    // The element's `width` and `height` (0 when missing or no number).
    double boxWidth() const;
    double boxHeight() const;

    std::weak_ptr<MenuScreen> menuScreen_;
    pugi::xml_node myData_;
    std::string medium_;
    std::string myAction_ = "undefined";
    std::string myColor_ = "0x000000";
    std::string myRolloverColor_ = "0xFF0000";
    std::string myText_ = "default text";
    std::string myFontSize_ = "10";
    std::string myFont_ = "Arial";
    std::string myAlign_ = "left";
    double myAlpha_ = 1;
    bool active_ = true;
    bool emulatedMouse_ = false;

    runtime::display::DisplayObjectPtr animation_;
    std::shared_ptr<runtime::display::Bitmap> picture_;
    std::shared_ptr<runtime::text::TextField> textField_;
    runtime::text::TextFormat textFormat_;
    std::string lastText_;
    bool textDrawn_ = false; // lastText_ holds a drawn text
    std::vector<runtime::filters::BitmapFilterPtr> myFilters_;
    bool alphaMouse_ = false;
    double alphaMouseDistance_ = 100;

private:
    void construct();
    void checkVisibility();
    void pointerDistance();

    bool listeningToFrames_ = false;
    std::shared_ptr<runtime::tween::Tween> pulse_, fadeIn_;
    // What checkStates reads, taken from the element once.
    std::vector<std::string> visibleOnHost_, hideOnHost_;
    bool hasVisibleOnHost_ = false, hasHideOnHost_ = false;
    std::string visibleKey_, enableKey_;
    bool hasVisibleVar_ = false, visibleNegated_ = false, hasEnableVar_ = false, enableNegated_ = false;
    // Kept buffers of setText, so that an unchanged label allocates nothing.
    std::string baseText_, translation_, shownText_;
};

using MenuItemBasePtr = std::shared_ptr<MenuItemBase>;

} // namespace engine::menu
